#include "ui/QtPromptService.h"

#include <gtest/gtest.h>

TEST(QtPromptService, FilterPairsBecomeTheFrameworksFilterText)
{
    struct Case
    {
        const char* filter;
        const char* text;
    };
    const Case cases[] = {
        {"WAD3|*.wad", "WAD3 (*.wad)"},
        {"Картинки|*.png;*.tga|Все|*.*", "Картинки (*.png *.tga);;Все (*.*)"},
        {"", ""},
        {nullptr, ""},
        // A description without its pattern is dropped.
        {"Карты|*.tqm|Лишнее", "Карты (*.tqm)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QTE_DialogFilterText(c.filter).toStdString(), c.text) << (c.filter ? c.filter : "null");
}

TEST(QtPromptService, TheOpenDialogStartsOnTheNumberedFilterEntry)
{
    const char* filter = "JPEG|*.jpg|PNG|*.png|Все|*.png;*.jpg";
    EXPECT_EQ(QTE_DialogFilterEntry(filter, 1).toStdString(), "JPEG (*.jpg)");
    EXPECT_EQ(QTE_DialogFilterEntry(filter, 3).toStdString(), "Все (*.png *.jpg)");
    // A number past the entries or below 1 chooses none: the dialog keeps its own first.
    EXPECT_EQ(QTE_DialogFilterEntry(filter, 4).toStdString(), "");
    EXPECT_EQ(QTE_DialogFilterEntry(filter, 0).toStdString(), "");
}
