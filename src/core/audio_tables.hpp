#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Which clips each music and sound name of the game plays: the game asks for "Enemy_Hit" and one
// of its clips, picked at random, sounds. Read from content/audio/tables.json.
struct AudioTables {
  struct Entry {
    std::string name;
    std::vector<std::string> clips;
  };

  static constexpr const char* kFile = "audio/tables.json";
  // The music names the game plays.
  static constexpr std::array<std::string_view, 3> kMusicNames = {"Nhac_Menu", "Nhac_Nen", "Nhac_Boss"};
  // The sound names the game plays.
  static constexpr std::array<std::string_view, 27> kSoundNames = {
      "Button_Click", "Check_Point", "Player_Ban_Cung", "Player_Bay", "Player_Tiep_Dat",
      "Player_Truot", "Player_Chay", "Enemy_Hit", "Head_Shot", "Boss_Fight", "Boss_Hit", "Boss_Die",
      "Ban_Tru_Bay_Chong", "Bay_Chong_Roi", "Bom_No", "Enemy_Ban", "Get_Coin", "Pop_Win_Open", "Pop_Win_Outfit_Percent",
      "Pop_Lose_Open", "Pop_Outfit_Open", "Pop_Weapon_Open", "Pop_Unlock_New_Outfit", "Pop_Random_Shop_Open",
      "Pop_Random_Shop_Mo_Hop", "Pop_Random_Shop_Mua_Cung", "Pop_DailyMission_Nhan_thuong"};

  std::vector<Entry> musics;
  std::vector<Entry> sounds;

  // The clips that recipes make, to check the tables against; an empty list is not checked.
  struct KnownClips {
    std::vector<std::string> music;
    std::vector<std::string> sounds;
  };

  // Reads kFile from the content folder. Faults ("file: field: what is wrong") are appended: a
  // name the game plays that is missing, a name with no clip, a clip that no recipe makes.
  static std::optional<AudioTables> Read(std::vector<std::string>& faults, const KnownClips& known = {});
  // As Read, from `text` called `name` in faults.
  static std::optional<AudioTables> Parse(std::string_view text, std::string name, std::vector<std::string>& faults,
                                          const KnownClips& known = {});
};

}  // namespace game
