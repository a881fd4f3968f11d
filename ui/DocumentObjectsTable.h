#pragma once

#include <array>
#include <string>
#include <vector>

class QTE_Document;

// What the document objects window lists of a document: its two counts and a row of eight cell texts
// per object of the object list, in list order. Class names are the bytes the map holds.
struct QTE_DocumentObjectsTable
{
    static constexpr int COLUMN_COUNT = 8;
    using Row = std::array<std::string, COLUMN_COUNT>;

    std::string totalText;
    std::string selectedText;
    std::vector<Row> rows;
};

// The header texts of the eight columns.
extern const char* const QTE_DOCUMENT_OBJECTS_HEADER[QTE_DocumentObjectsTable::COLUMN_COUNT];

QTE_DocumentObjectsTable QTE_TableOfDocumentObjects(const QTE_Document& document);
