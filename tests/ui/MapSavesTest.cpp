#include "document/Document.h"
#include "tests/ui/MapInMainWindow.h"
#include "ui/QtPromptService.h"
#include "views/DocumentWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The user at the editor's modal windows: each step gets the next modal window shown, in order, and ends
// it or leaves it up for the next step. The framework's own dialogs and boxes are shown while it lives.
class UserAtModals
{
public:
    UserAtModals() : m_pBefore(&QTE_GetPromptService())
    {
        QTE_SetPromptService(&m_boxes);
        LookLater();
    }
    ~UserAtModals() { QTE_SetPromptService(m_pBefore); }
    UserAtModals(const UserAtModals&) = delete;
    UserAtModals& operator=(const UserAtModals&) = delete;

    void Then(std::function<void(QWidget*)> step) { m_steps.push_back(std::move(step)); }
    // Types the name into the save dialog's name field and presses Enter, as a user does.
    void TypeName(const std::string& name)
    {
        Then(
            [this, name](QWidget* modal)
            {
                auto* edit = modal->findChild<QLineEdit*>("fileNameEdit");
                if (!qobject_cast<QFileDialog*>(modal) || !edit)
                    return Unexpected(modal, "the save dialog");
                edit->setFocus();
                // The test library types Latin letters only: the name goes into the field whole, Enter as
                // the user presses it.
                edit->setText(QString::fromStdString(name));
                QTest::keyClick(edit, Qt::Key_Return);
            });
    }
    // Reads the box and answers it: a click on the button, or Enter on its default one.
    void Answer(std::optional<QMessageBox::StandardButton> button)
    {
        Then(
            [this, button](QWidget* modal)
            {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (!box)
                    return Unexpected(modal, "a message box");
                texts.push_back(box->text().toStdString());
                if (!button)
                    QTest::keyClick(box, Qt::Key_Return);
                else if (QAbstractButton* pressed = box->button(*button))
                    QTest::mouseClick(pressed, Qt::LeftButton);
                else
                    box->reject();
            });
    }
    void Cancel()
    {
        Then([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    }
    bool Done() const { return m_steps.empty(); }

    // The texts of the boxes read, in order.
    std::vector<std::string> texts;

private:
    // A timer of its own for each look, so that a look runs inside the modal loop of a step too.
    void LookLater()
    {
        QTimer::singleShot(5, &m_looks, [this] { Look(); });
    }
    void Look()
    {
        LookLater();
        QWidget* modal = QApplication::activeModalWidget();
        // A window a step is still answering (a box shown from it up meanwhile) is not the next step's.
        if (!modal || !modal->isVisible() || std::find(m_busy.begin(), m_busy.end(), modal) != m_busy.end())
            return;
        if (m_steps.empty())
        {
            // A window nobody expects is ended, so that the test goes on to report it.
            if (m_busy.empty())
                Unexpected(modal, "no window");
            return;
        }
        const std::function<void(QWidget*)> step = std::move(m_steps.front());
        m_steps.pop_front();
        m_busy.push_back(modal);
        step(modal);
        m_busy.pop_back();
    }
    void Unexpected(QWidget* modal, const char* expected)
    {
        ADD_FAILURE() << "expected " << expected << ", shown: " << modal->metaObject()->className() << " "
                      << modal->windowTitle().toStdString();
        QTest::keyClick(modal, Qt::Key_Escape);
    }

    QTE_PromptService* m_pBefore;
    QTE_QtPromptService m_boxes;
    // The windows of the steps under way, the innermost last.
    std::vector<QPointer<QWidget>> m_busy;
    // The pending looks go with it.
    QObject m_looks;
    std::deque<std::function<void(QWidget*)>> m_steps;
};

class MapSaves : public MapInMainWindow
{
protected:
    MapSaves()
    {
        dir = app.dir().file("карты");
        std::filesystem::create_directories(dir);
    }

    std::string File(const std::string& name) const { return dir + "/" + name; }
    std::string Read(const std::string& name) const { return app.read("карты/" + name); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        app.dir().write("карты/" + name, bytes);
    }
    bool Exists(const std::string& name) const { return app.dir().exists("карты/" + name); }
    // Файл > Сохранить как, the name typed into the dialog, then the boxes that follow answered so.
    void SaveAs(UserAtModals& user, const std::string& name,
                std::vector<std::optional<QMessageBox::StandardButton>> answers = {})
    {
        user.TypeName(File(name));
        for (const auto& answer : answers)
            user.Answer(answer);
        Trigger("miSaveAs");
    }
    // A change to the map after a save; which one does not matter to the saves.
    void ChangeTheMap()
    {
        Document().CreatePointEntity("info_player_start",
                                     Vector(0, 0, 16.0f * static_cast<float>(changes++)));
        Document().MarkModified();
    }
    std::string Caption() const { return window->ActiveDocumentWindow()->windowTitle().toStdString(); }

    std::string dir;
    int changes = 0;
};

// A name the file it writes only gets by the ".tqm" after it is asked about when that file exists: "Нет",
// and Enter on the question's default, keep the old file and the map unsaved; "Да" replaces it.
TEST_F(MapSaves, SaveAsAsksBeforeReplacingTheFileTheTypedNameWrites)
{
    DrawBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    Write("final v1.2.tqm", "the designer's old map");
    const struct
    {
        const char* how;
        std::optional<QMessageBox::StandardButton> answer;
        bool replaced;
    } answers[] = {
        {"Enter", std::nullopt, false}, {"Нет", QMessageBox::No, false}, {"Да", QMessageBox::Yes, true}};
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.how);
        UserAtModals user;
        SaveAs(user, "final v1.2", {answer.answer});
        EXPECT_TRUE(user.Done());
        ASSERT_EQ(user.texts.size(), 1u);
        EXPECT_EQ(user.texts[0], "Файл final v1.2.tqm уже существует.\nЗаменить его?");
        if (answer.replaced)
        {
            EXPECT_EQ(Read("final v1.2.tqm").substr(0, 4), "TOVR");
            EXPECT_EQ(Caption(), "final v1.2.tqm");
            EXPECT_EQ(Document().m_iModified, DOC_UNMODIFIED);
        }
        else
        {
            EXPECT_EQ(Read("final v1.2.tqm"), "the designer's old map");
            EXPECT_EQ(Document().m_iModified, DOC_NEW);
            EXPECT_EQ(std::string(Document().m_szPath), "");
        }
    }
}

// Names that went wrong silently: a name ending in a dot loses it, a name in another map format's extension
// is saved in the format the dialog's filter names, and a name too long for a file is refused in a box that
// names the limit while the dialog stays for another.
TEST_F(MapSaves, SaveAsWritesWhatTheNameAndTheFilterSayOrSaysWhy)
{
    const struct
    {
        const char* typed;
        const char* written;
    } names[] = {{"x.", "x.tqm"}, {"x.map", "x.map.tqm"}, {"дом..", "дом.tqm"}};
    for (const auto& name : names)
    {
        SCOPED_TRACE(name.typed);
        UserAtModals user;
        SaveAs(user, name.typed);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.texts.empty());
        EXPECT_EQ(Read(name.written).substr(0, 4), "TOVR");
        EXPECT_EQ(Caption(), name.written);
        EXPECT_FALSE(window->ActiveDocument()->m_bForeignFile);
    }
    EXPECT_FALSE(Exists("x..tqm"));
    EXPECT_FALSE(Exists("x.map"));

    const std::string tooLong(300, 'x');
    UserAtModals user;
    user.TypeName(File(tooLong));
    user.Answer(QMessageBox::Ok);
    user.TypeName(File("короткое"));
    Trigger("miSaveAs");
    EXPECT_TRUE(user.Done());
    ASSERT_EQ(user.texts.size(), 1u);
    EXPECT_NE(user.texts[0].find("не может быть длиннее 255 байт"), std::string::npos) << user.texts[0];
    EXPECT_EQ(Caption(), "короткое.tqm");
    EXPECT_TRUE(Exists("короткое.tqm"));
}

// Save As starts in the map's own folder, so that a bare name is written beside the map and not among
// the program's files in the working folder; a new map's starts in the folder of the map used last.
TEST_F(MapSaves, SaveAsStartsInTheFolderOfTheMapOrOfTheMapUsedLast)
{
    DrawBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    {
        UserAtModals user;
        SaveAs(user, "первая");
        EXPECT_TRUE(user.Done());
    }
    const std::filesystem::path working = std::filesystem::current_path();
    ASSERT_NE(working, std::filesystem::path(dir));
    const struct
    {
        const char* how;
        bool newMap;
        const char* name;
    } saves[] = {{"the saved map", false, "вторая"}, {"a new map", true, "третья"}};
    for (const auto& save : saves)
    {
        SCOPED_TRACE(save.how);
        if (save.newMap)
        {
            Trigger("miCreateNew");
            EditMap(window->ActiveDocumentWindow());
            DrawBrush(Vector(0, 0, 0), Vector(128, 32, 32));
        }
        UserAtModals user;
        user.TypeName(save.name);
        Trigger("miSaveAs");
        EXPECT_TRUE(user.Done());
        const std::string written = std::string(save.name) + ".tqm";
        EXPECT_EQ(Read(written).substr(0, 4), "TOVR");
        EXPECT_EQ(std::string(Document().m_szPath), File(written));
        EXPECT_FALSE(std::filesystem::exists(working / written));
    }
}

// The close question's "Да" on a new map goes through Save As's check: the file of a map open in another
// window is refused with the box naming that window, and the new map's window stays.
TEST_F(MapSaves, TheCloseQuestionRefusesTheFileOfAMapOpenInAnotherWindow)
{
    DrawBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    {
        UserAtModals user;
        SaveAs(user, "m");
        EXPECT_TRUE(user.Done());
    }
    TQteDocumentWindow* opened = map;
    const std::string bytes = Read("m.tqm");
    Trigger("miCreateNew");
    EditMap(window->ActiveDocumentWindow());
    DrawBrush(Vector(0, 0, 0), Vector(128, 32, 32));
    TQteDocumentWindow* made = map;

    UserAtModals user;
    user.Answer(QMessageBox::Yes);
    user.TypeName(File("m.tqm"));
    // The dialog's own question about the name typed.
    user.Answer(QMessageBox::Yes);
    user.Answer(QMessageBox::Ok);
    Trigger("miCloseCurrentDoc");
    EXPECT_TRUE(user.Done());
    ASSERT_EQ(user.texts.size(), 3u);
    EXPECT_EQ(user.texts[0], "Сохранить карту \"Новая карта 2\"?");
    EXPECT_EQ(user.texts[2],
              "Файл " + File("m.tqm") +
                  " уже открыт в окне \"m.tqm\".\nСохраните карту под другим именем или сначала "
                  "закройте то окно.");
    EXPECT_EQ(Read("m.tqm"), bytes);
    ASSERT_EQ(window->DocumentWindows().size(), 2u);
    EXPECT_EQ(made->m_pDocument->m_iModified, DOC_NEW);
    EXPECT_EQ(opened->m_pDocument->m_iModified, DOC_UNMODIFIED);
    // The map closes once the question is answered "Нет".
    user.Answer(QMessageBox::No);
    Trigger("miCloseCurrentDoc");
    QTest::qWait(20);
    EXPECT_EQ(window->DocumentWindows().size(), 1u);
}

// A map file replaced by another program after the map was saved: the next save asks, Enter on the
// question's default and "Нет" write nothing and keep the map marked, "Да" writes; a file deleted from
// outside is simply written again.
TEST_F(MapSaves, ASaveAsksBeforeWritingOverAFileChangedOnDisk)
{
    DrawBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    {
        UserAtModals user;
        SaveAs(user, "chg");
        EXPECT_TRUE(user.Done());
    }
    const std::string outside = "written by another copy of the editor";
    Write("chg.tqm", outside);
    const struct
    {
        const char* how;
        std::optional<QMessageBox::StandardButton> answer;
        bool written;
    } answers[] = {
        {"Enter", std::nullopt, false}, {"Нет", QMessageBox::No, false}, {"Да", QMessageBox::Yes, true}};
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.how);
        ChangeTheMap();
        UserAtModals user;
        user.Answer(answer.answer);
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(user.Done());
        ASSERT_EQ(user.texts.size(), 1u);
        EXPECT_EQ(user.texts[0], "Файл " + File("chg.tqm") +
                                     " изменён другой программой после того, как карта была открыта или "
                                     "сохранена.\nЗаписать карту поверх него?");
        EXPECT_EQ(Read("chg.tqm") == outside, !answer.written);
        EXPECT_EQ(Document().m_iModified, answer.written ? DOC_UNMODIFIED : DOC_MODIFIED);
    }

    // Saved by the editor itself: the next save asks nothing.
    ChangeTheMap();
    UserAtModals user;
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Document().m_iModified, DOC_UNMODIFIED);

    std::filesystem::remove(File("chg.tqm"));
    ChangeTheMap();
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(user.texts.empty());
    EXPECT_EQ(Read("chg.tqm").substr(0, 4), "TOVR");
    EXPECT_EQ(Document().m_iModified, DOC_UNMODIFIED);
}

// A save that fails says so with the file and the system's reason on every way a map is saved, keeps the
// file on disk as it was and the map marked; the window stays open.
TEST_F(MapSaves, AFailedSaveSaysTheFileAndTheReasonOnEveryPath)
{
    DrawBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    {
        UserAtModals user;
        SaveAs(user, "сарай/карта", {QMessageBox::Ok});
        EXPECT_TRUE(user.Done());
        ASSERT_EQ(user.texts.size(), 1u);
        EXPECT_EQ(user.texts[0], "Не удалось сохранить карту в файл " + File("сарай/карта.tqm") +
                                     ":\nнет такой папки (" + strerror(ENOENT) + ").");
        EXPECT_EQ(Document().m_iModified, DOC_NEW);
    }
    // A file in place of the folder.
    Write("сарай", "not a folder");
    {
        UserAtModals user;
        SaveAs(user, "сарай/карта", {QMessageBox::Ok});
        ASSERT_EQ(user.texts.size(), 1u);
        EXPECT_NE(
            user.texts[0].find(std::string("часть пути - файл, а не папка (") + strerror(ENOTDIR) + ")"),
            std::string::npos)
            << user.texts[0];
    }

    // A map saved into a folder that then goes: Ctrl+S, the close question and Выход each say why.
    std::filesystem::create_directories(File("гараж"));
    {
        UserAtModals user;
        SaveAs(user, "гараж/карта");
        EXPECT_TRUE(user.Done());
    }
    std::filesystem::remove_all(File("гараж"));
    ChangeTheMap();
    const std::string failure = "Не удалось сохранить карту в файл " + File("гараж/карта.tqm") +
                                ":\nнет такой папки (" + strerror(ENOENT) + ").";
    const struct
    {
        const char* path;
        std::function<void()> act;
        bool asked;
    } paths[] = {{"Ctrl+S", [this] { Key(Qt::Key_S, Qt::ControlModifier); }, false},
                 {"Закрыть", [this] { Trigger("miCloseCurrentDoc"); }, true},
                 {"Выход", [this] { Trigger("miExit"); }, true}};
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.path);
        UserAtModals user;
        if (path.asked)
            user.Answer(QMessageBox::Yes);
        user.Answer(QMessageBox::Ok);
        path.act();
        EXPECT_TRUE(user.Done());
        ASSERT_EQ(user.texts.size(), path.asked ? 2u : 1u);
        EXPECT_EQ(user.texts.back(), failure);
        EXPECT_EQ(Document().m_iModified, DOC_MODIFIED);
        EXPECT_EQ(window->DocumentWindows().size(), 1u);
        EXPECT_FALSE(window->m_bClosing);
    }
}
} // namespace
