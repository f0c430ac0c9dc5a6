// A stand-in for a newer program in the upgrade tests: a real program for
// this machine, as an upgrade must bring, that only leaves a mark beside
// itself, "<its name>-ran".

#include <filesystem>
#include <fstream>

int main()
{
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    std::ofstream(self.parent_path() / (self.filename().string() + "-ran")) << "ran\n";
    return 0;
}
