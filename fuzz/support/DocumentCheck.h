#pragma once

class QTE_Document;

// The consistency walk a loaded document must pass: every face belongs to its brush and has its points,
// every group and entity index names a group or entity of the document, every box, point and plane is
// finite (unless the numbers are not the reader's to check).
void FuzzCheckDocument(const QTE_Document& document, bool numbersChecked = true);
// A new map's contents after a refused load: the world entity and nothing else.
void FuzzCheckEmpty(const QTE_Document& document);
