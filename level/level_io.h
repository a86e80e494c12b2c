// Loading and saving levels: built-in resources and files in data/.
#pragma once
#include <cstdint>
#include <string>

struct Form1;

void load_level(Form1& f, const std::string& name, int16_t level);
void save_level(Form1& f, const std::string& name);
