#pragma once

// While Qt opens the window system: its notes are held back, and when no window system can be opened the
// program ends with status 1 and one line saying why, instead of Qt's page of advice and a core dump.
// EndPlatformStart hands Qt's messages back to Qt once the application object exists.
void BeginPlatformStart(const char* ProgramName);
void EndPlatformStart();
