#pragma once

#include "tests/plugin_host/RecordingPlugins.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/RecordedPrompts.h"
#include "tests/ui/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>

class QTE_Document;

// The browsers' world: the program's data and pictures, an active map whose render plug-in records its
// calls and answers the paths a test sets, and message boxes recorded.
class BrowserFixture : public testing::Test, WithTestApplication
{
protected:
    BrowserFixture();
    ~BrowserFixture() override;

    ImageLibraryScope files{true};
    RecordedPrompts prompts;
    MapDocumentFixture maps;
    RecordingPlugins plugins;
    std::unique_ptr<QTE_Document> document;
};
