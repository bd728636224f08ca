#pragma once
namespace cr {
class TypeRegistry;
}

// Registers every behaviour of the game with the scene loader.
void RegisterGameTypes(cr::TypeRegistry& types);
