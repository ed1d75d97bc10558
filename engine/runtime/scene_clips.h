#pragma once

#include <string>
#include <vector>

namespace eng {

class ClipLibrary;
class FileSet;

// The clips a scene can play: every text value in its files and its templates' that is the name
// of a clip in the audio folder (a player's clip, a sound manager's music, a list of kill sounds).
std::vector<std::string> ClipsNamedIn(const FileSet& files, const ClipLibrary& clips);

}  // namespace eng
