/*
 * Runs a one-line text prompt for QTE_InputTextDialog. The function sets the caption, sets the
 * initial text when one is given, and shows the dialog modally. On Ok it copies the answer into
 * the caller's buffer.
 */
#include "ui/QteInputTextWindow.h"

#include "core/common/BoundedCopy.h"

#include <QLineEdit>
#include <QPushButton>

TQteInputTextWindow* qteInputTextWindow = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 416;
constexpr int CLIENT_HEIGHT = 83;
} // namespace

TQteInputTextWindow::TQteInputTextWindow(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteInputTextWindow");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    edText = new QLineEdit(this);
    edText->setObjectName("edText");
    edText->setGeometry(8, 12, 400, 24);

    btOk = new QPushButton("Ок", this);
    btOk->setObjectName("btOk");
    btOk->setGeometry(252, 48, 75, 25);
    // Being the default button, Ok also answers Enter pressed in the field.
    btOk->setDefault(true);
    btCancel = new QPushButton("Отмена", this);
    btCancel->setObjectName("btCancel");
    btCancel->setGeometry(333, 48, 75, 25);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    qteInputTextWindow = this;
}

TQteInputTextWindow::~TQteInputTextWindow()
{
    if (qteInputTextWindow == this)
        qteInputTextWindow = nullptr;
}

void QTE_InputTextDialog(char* buffer, int length, const char* prompt, const char* initialText)
{
    if (!buffer || length <= 0)
        return;
    // Emptying the buffer first means each early return below leaves it as an empty text.
    buffer[0] = '\0';
    TQteInputTextWindow* window = qteInputTextWindow;
    // Until a window has been built the call returns at once.
    if (!window)
        return;
    window->setWindowTitle(QString::fromUtf8(prompt ? prompt : ""));
    // Without an initial text the field is left as it was, showing the previous answer.
    if (initialText)
        window->edText->setText(QString::fromUtf8(initialText));
    if (window->exec() != QDialog::Accepted)
        return;
    // An answer that does not fit is cut, as the caller's buffer decides.
    QTE_BoundedCopy(buffer, static_cast<size_t>(length), window->edText->text().toUtf8().constData());
}
