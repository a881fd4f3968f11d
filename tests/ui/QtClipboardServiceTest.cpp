/*
 * Checks that the Qt clipboard service writes UTF-8 text that Qt reads back as the same
 * characters. It also checks that text Qt sets comes back as UTF-8 and that a cleared clipboard
 * answers an empty string.
 */
#include "ui/QtClipboardService.h"

#include "tests/ui/TestApplication.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(QtClipboardService, CarriesUtf8TextBothWaysAndAnswersEmptyWithoutText)
{
    EnsureTestApplication();
    QTE_QtClipboardService clipboard;
    const std::string text = "QTE_Group \"внешняя\"\n{\n\t\"origin\" \"1.5 -2 0\"\n}\n";

    EXPECT_TRUE(clipboard.SetText(text));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(text));
    EXPECT_EQ(clipboard.GetText(), text);

    QGuiApplication::clipboard()->setText(QStringLiteral("Ключ\t«значение»"));
    EXPECT_EQ(clipboard.GetText(), "Ключ\t«значение»");

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(clipboard.GetText(), "");
}
