#pragma once

class AppDirectoryScope;

// A program folder of the process's own with the virtual file system over it (an empty zzzeditor.pak
// and the folder's files), through which the editor reads its configuration files.
const AppDirectoryScope& FuzzProgramFolder();
