#pragma once
// Registers every engine component, asset, struct and enum that content files may name.
// Idempotent; call before content is loaded or validated.
namespace engine {
void RegisterEngineTypes();
}
