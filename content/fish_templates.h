#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace content {

// The contact categories of the sea: fish and bosses meet bullets only.
inline constexpr unsigned kFishContacts = 2;
inline constexpr unsigned kBulletContacts = 4;

// Registers the fish world's resources: the fish templates of both art sets ("Prefabs/old_fish0"
// .. "Prefabs/old_fish16", "Prefabs/qeto_fish0" .. "Prefabs/qeto_fish15", "Prefabs/qeto_fish16_1",
// "Prefabs/fishGold", "Prefabs/fishThanTai", "Prefabs/kilan"; tag "Fish") and the two boss bodies
// ("Prefabs/qeto_fish16", "Prefabs/chronofish"; tag "Boss"), the catalogue's sprites and the clips
// of the sound manager, the coin sound and the music.
void RegisterFishTemplates(engine::Engine& engine);

// Adds the fish world's objects to the play scene: the catalogue object "PrefabManager", the sound
// manager "SoundManager" with its audio source and clips, "coinSound", the sea "background" with its
// shake, and the music objects "gamebg1" .. "gamebg4" and "x2Music" (tag "music").
void BuildFishWorldObjects(engine::Scene& scene);

}  // namespace content
