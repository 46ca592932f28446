#pragma once
// Connects the front end to the shell: scene changes through the transition screen (the end
// popup's home and retry), the transition screen's creation, the developer console, and the
// local services (ServiceShell).
void InstallFrontEndShell();
