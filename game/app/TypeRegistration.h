#pragma once
// Every registration module of the program, called once before content is loaded or checked.
void RegisterAllTypes();
