// Synthesises the default sound scheme into a folder: parlovox-soundgen FOLDER
#include "Sounds.h"
#include "Wav.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: parlovox-soundgen FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const auto& recipe : parlovox::soundgen::DefaultScheme()) {
        auto signal = recipe.make();
        parlovox::soundgen::Finish(signal);
        const auto file = folder / (std::string(recipe.name) + ".wav");
        if (!parlovox::soundgen::WriteWav(file, signal)) {
            std::cerr << "cannot write " << file << '\n';
            return 1;
        }
    }
    return 0;
}
