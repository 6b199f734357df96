/*
 * Translates virtual-key codes to names and back through one table, so a name produced here reads
 * back as the same code. Letters and digits bypass the table because their codes equal their
 * upper-case ASCII characters. The table is scanned from the top, and a key it lacks gives an
 * empty name or code 0.
 */
#include "input/KeyNames.h"

#include <cctype>

namespace varnel {
namespace {

struct NamedKey {
  int vk;
  const char* name;
};

// Letters and digits are their own names and are handled apart.
constexpr NamedKey kKeys[] = {
    {0x0D, "Return"},      {0x1B, "Escape"},      {0x08, "Backspace"},  {0x09, "Tab"},
    {0x20, "Space"},       {0xBD, "-"},           {0xBB, "="},          {0xDB, "["},
    {0xDD, "]"},           {0xDC, "\\"},          {0xBA, ";"},          {0xDE, "'"},
    {0xC0, "`"},           {0xBC, ","},           {0xBE, "."},          {0xBF, "/"},
    {0x14, "CapsLock"},    {0x70, "F1"},          {0x71, "F2"},         {0x72, "F3"},
    {0x73, "F4"},          {0x74, "F5"},          {0x75, "F6"},         {0x76, "F7"},
    {0x77, "F8"},          {0x78, "F9"},          {0x79, "F10"},        {0x7A, "F11"},
    {0x7B, "F12"},         {0x2C, "PrintScreen"}, {0x91, "ScrollLock"}, {0x13, "Pause"},
    {0x2D, "Insert"},      {0x24, "Home"},        {0x21, "PageUp"},     {0x2E, "Delete"},
    {0x23, "End"},         {0x22, "PageDown"},    {0x27, "Right"},      {0x25, "Left"},
    {0x28, "Down"},        {0x26, "Up"},          {0x90, "Numlock"},    {0x6F, "Keypad /"},
    {0x6A, "Keypad *"},    {0x6D, "Keypad -"},    {0x6B, "Keypad +"},   {0x61, "Keypad 1"},
    {0x62, "Keypad 2"},    {0x63, "Keypad 3"},    {0x64, "Keypad 4"},   {0x65, "Keypad 5"},
    {0x66, "Keypad 6"},    {0x67, "Keypad 7"},    {0x68, "Keypad 8"},   {0x69, "Keypad 9"},
    {0x60, "Keypad 0"},    {0x6E, "Keypad ."},    {0x6C, "Keypad ,"},   {0x92, "Keypad ="},
    {0xA2, "Left Ctrl"},   {0xA0, "Left Shift"},  {0xA4, "Left Alt"},   {0x5B, "Left GUI"},
    {0xA3, "Right Ctrl"},  {0xA1, "Right Shift"}, {0xA5, "Right Alt"},  {0x5C, "Right GUI"},
    {0x5D, "Application"},
};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts keep std::tolower defined for bytes above 0x7F, which can be negative as plain char.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string KeyName(int vk) {
  // Code 0x34 gives "4" here, while the keypad's 4 is 0x64 and takes its name from the table.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, static_cast<char>(vk));
  for (const NamedKey& k : kKeys)
    if (k.vk == vk) return k.name;
  return "";
}

int KeyFromName(std::string_view name) {
  // A single character may still be punctuation: "a" returns 0x41 here, but ";" fits neither range
  // and falls through to the table, which gives 0xBA.
  if (name.size() == 1) {
    const int c = std::toupper(static_cast<unsigned char>(name[0]));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  }
  for (const NamedKey& k : kKeys)
    if (SameName(name, k.name)) return k.vk;
  // No table entry has code 0, so this result can't be mistaken for a key.
  return 0;
}

}  // namespace varnel
