#pragma once
// The hand-off to the shell: the hand-off file, then the start of VtFrameWork.
// Each step shows its own failure in a message box and answers false.

bool WriteHandOffFile();
bool StartShell();
