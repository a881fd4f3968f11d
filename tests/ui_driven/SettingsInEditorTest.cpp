// The field of view set through the running editor's settings window on the X display: the driven editor
// (tests/driven/SettingsScenario.h) saves the screen before and after, and the test compares the 3D
// view's area of the two screenshots and reads the line editor.cfg held once the window closed.
#include "tests/driven/SettingsScenario.h"
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

TEST(SettingsInEditor, MovingTheFieldOfViewChangesThe3DViewAndIsWrittenOnClosing)
{
    EditorProgramFolder program;
    const DrivenRun run = RunDrivenEditor(program, "settings-field-of-view");
    EXPECT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;

    std::string cfgLine;
    QRect area;
    std::string before, after;
    for (const std::string& note : run.notes)
    {
        std::istringstream fields(note);
        std::string kind;
        fields >> kind;
        if (kind == "cfg")
            std::getline(fields >> std::ws, cfgLine);
        else if (kind == "view3d")
        {
            int x = 0, y = 0, width = 0, height = 0;
            fields >> x >> y >> width >> height >> before >> after;
            area = QRect(x, y, width, height);
        }
    }
    EXPECT_NE(cfgLine.find(SettingsScene::MOVED_FOV_LINE), std::string::npos) << cfgLine << "\n"
                                                                              << run.report;
    ASSERT_FALSE(area.isEmpty()) << run.report;
    const QImage first(QString::fromStdString(before));
    const QImage second(QString::fromStdString(after));
    ASSERT_FALSE(first.isNull()) << before;
    ASSERT_FALSE(second.isNull()) << after;
    EXPECT_NE(first.copy(area), second.copy(area)) << before << " " << after;
    std::filesystem::remove(before);
    std::filesystem::remove(after);
}
