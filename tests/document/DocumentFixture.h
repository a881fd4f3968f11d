#pragma once

#include "document/Document.h"
#include "document/DocumentServices.h"
#include "document/DocumentWindowLink.h"
#include "document/GameConfig.h"
#include "document/SelectableObject.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <memory>
#include <string>

// Whether the object is in the document's list.
inline bool Lists(const MiniVector<QTE_SelectableObject*>& list, const QTE_SelectableObject* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

// A level object of brush kind without geometry, for the document's own bookkeeping.
class PlainBrush : public QTE_SelectableObject
{
public:
    explicit PlainBrush(const Vector& mins = Vector(-8, -8, -8), const Vector& maxs = Vector(8, 8, 8))
    {
        m_Bounds = {3, mins, maxs};
    }
    int Classify() override { return SO_BRUSH; }
    int Role() override { return RO_LEVEL_OBJECT; }
};

// Counts what the document asks of its window.
struct RecordingWindow : QTE_DocumentWindowLink
{
    int redraws = 0;
    int historyRefreshes = 0;
    bool closing = false;
    std::string fileName;

    void RequestRedraw() override { ++redraws; }
    void RefreshHistoryList() override { ++historyRefreshes; }
    bool IsClosing() const override { return closing; }
    void SetFileName(const char* name) override { fileName = name; }
};

// Storage whose writes succeed or fail as the test says, and that remembers the last path.
struct ScriptedStorage : QTE_DocumentServices
{
    bool succeed = true;
    std::string lastPath;

    bool Serialize(QTE_Document*, const char* path, QTE_Serializer*) override
    {
        lastPath = path;
        return succeed;
    }
    bool DeSerialize(QTE_Document*, const char* path, QTE_Serializer*) override
    {
        lastPath = path;
        return succeed;
    }
};

// A document in a window over a game configuration whose one FGD file defines the world class (unless
// the test writes another), with default options and scripted storage.
class DocumentFixture
{
public:
    DocumentFixture();
    ~DocumentFixture();

    // Makes the document and runs NewMap with an FGD of that text.
    void MakeMap(const std::string& fgdText = "@SolidClass = worldspawn : \"World\" []\n");
    // Adds a plain brush to the document.
    PlainBrush* AddBrush(const Vector& mins = Vector(-8, -8, -8), const Vector& maxs = Vector(8, 8, 8));
    // Selects the object the way a pick does: flag and list.
    void Select(QTE_SelectableObject* object);

    TempDir dir;
    qte_game_cfg_s config{};
    std::string fgdPath;
    char* fgdFiles[1] = {};
    RecordingWindow window;
    ScriptedStorage storage;
    std::unique_ptr<QTE_Document> document;
};
