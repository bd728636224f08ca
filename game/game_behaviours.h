#pragma once
namespace cr {
class TypeRegistry;
}

// Registers every behaviour of the game with the scene loader.
void RegisterGameBehaviours(cr::TypeRegistry& types);
