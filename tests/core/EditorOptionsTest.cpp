#include "core/EditorOptions.h"

#include "tests/support/AppDirectoryScope.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace
{
std::string ReadSourceFile(const std::string& relativePath)
{
    std::ifstream file(std::string(QTE_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
} // namespace

TEST(EditorOptions, DefaultsAreWrittenByteForByte)
{
    AppDirectoryScope app;
    QTE_SetDefaultOptions();
    ASSERT_TRUE(QTE_SaveOptions(false));
    EXPECT_EQ(app.read("editor.cfg"), ReadSourceFile("tests/core/golden/editor.cfg"));
    EXPECT_FALSE(app.dir().exists("editor.cfg.tmp"));
}

TEST(EditorOptions, TextsAreWrittenUnchanged)
{
    AppDirectoryScope app;
    QTE_SetDefaultOptions();
    strcpy(EditorOptions.m_szLayoutName, "100% \"wide\" %s");
    ASSERT_TRUE(QTE_SaveOptions(false));
    EXPECT_NE(app.read("editor.cfg").find("\tm_szLayoutName = \"100% \"wide\" %s\";\n"), std::string::npos);
}

TEST(EditorOptions, WireframeColoursFollowTheirCount)
{
    AppDirectoryScope app;
    QTE_SetDefaultOptions();
    const QTE_Color3 colors[2] = {{1, 2, 3}, {250, 251, 252}};
    QTE_SetWireframeColors(colors, 2);
    ASSERT_TRUE(QTE_SaveOptions(false));
    std::string text = app.read("editor.cfg");
    const std::string tail = "WireframeModeParams\n{\n"
                             "\tm_nBrushColors = 2;\n"
                             "\tm_bShowWMVerts = true;\n"
                             "\tm_bShowWMCenters = true;\n"
                             "\tColor0 = \"[1 2 3]\";\n"
                             "\tColor1 = \"[250 251 252]\";\n"
                             "}\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(EditorOptions, FailedSaveKeepsTheOldFileAndSaysSo)
{
    AppDirectoryScope app;
    app.dir().write("editor.cfg", "old options\n");
    std::filesystem::create_directory(app.dir().file("editor.cfg.tmp"));
    QTE_SetDefaultOptions();
    EXPECT_FALSE(QTE_SaveOptions(true));
    EXPECT_EQ(app.read("editor.cfg"), "old options\n");
    EXPECT_EQ(app.read("conlog.txt"),
              "QTE_SaveOptions(): невозможно открыть файл настроек для записи, возможно у "
              "вас нет прав или диск защищен от записи\n");
}

TEST(EditorOptions, ValidationRepairsTheTwoValuesWithOneMessageEach)
{
    AppDirectoryScope app;
    QTE_SetDefaultOptions();
    EditorOptions.GridOptions.m_iGridSmoothMode = 5;
    EditorOptions.m_flMouseSensivity = -2.0f;
    EditorOptions.g_bShowSelectionMask = false;
    EditorOptions.m_iRenderMethod = 99;
    QTE_ValidateOptions();
    EXPECT_EQ(EditorOptions.GridOptions.m_iGridSmoothMode, 2);
    EXPECT_EQ(EditorOptions.m_flMouseSensivity, 1.0f);
    EXPECT_TRUE(EditorOptions.g_bShowSelectionMask);
    // Every other value is taken as it is.
    EXPECT_EQ(EditorOptions.m_iRenderMethod, 99);
    std::string log = app.read("conlog.txt");
    EXPECT_EQ(CountOf(log, "QTE_ValidateOptions(): недопустимое значение у "
                           "EditorOptions.GridOptions.m_iGridSmoothMode, чиним\n"),
              1u);
    EXPECT_EQ(
        CountOf(log,
                "QTE_ValidateOptions(): недопустимое значение у EditorOptions.m_flMouseSensivity, чиним\n"),
        1u);
}
