#pragma once
// Internal headers may reach third-party code.
#include <imgui.h>

struct ImDrawList;
