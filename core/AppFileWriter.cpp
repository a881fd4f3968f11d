/*
 * Resolves the name against the program folder, then hands the path to QTE_SafeFileWriter.
 */
#include "core/AppFileWriter.h"

#include "core/AppFiles.h"

QTE_AppFileWriter::QTE_AppFileWriter(const char* name) : QTE_SafeFileWriter(QTE_AppFilePath(name)) {}
