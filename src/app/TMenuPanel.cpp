#include "app/TMenuPanel.h"

#include <memory>
#include <string>

namespace varnel {
namespace {

constexpr const char* kMincho = "ＭＳ Ｐ明朝";
constexpr const char* kHeadingFace = "HGP明朝B";

template <class T>
T* Place(widgets::TControl* parent, int left, int top, int width, int height, const std::string& caption,
         const char* face, int pixels, bool bold) {
  auto c = std::make_unique<T>();
  c->SetBounds(left, top, width, height);
  c->Caption = caption;
  c->Font.Name = face;
  c->Font.Size = pixels;
  c->Font.Bold = bold;
  return parent->Add(std::move(c));
}

}  // namespace

TMenuPanel::TMenuPanel(platform::EventBackend* events, platform::FontBackend* fonts)
    : Host(*this, events, fonts) {
  SetBounds(367, 0, 273, 480);

  OffLine = AddPage();
  Label4 = Place<widgets::TLabel>(OffLine, 0, 0, 155, 24, "ゲームメニュー", kHeadingFace, 24, true);
  StoryButton = Place<widgets::TButton>(OffLine, 48, 112, 169, 49, "マルチプレイ", kMincho, 19, true);
  TreButton = Place<widgets::TButton>(OffLine, 56, 288, 169, 49, "トレーニング", kMincho, 19, true);

  Config = AddPage();
  Label5 = Place<widgets::TLabel>(Config, 0, 0, 50, 24, "設定", kHeadingFace, 24, true);
  NameLabel = Place<widgets::TLabel>(Config, 56, 80, 87, 16, "プレイヤー名", kMincho, 16, false);
  NameEdit = Place<widgets::TEdit>(Config, 56, 104, 161, 24, "", kMincho, 16, false);
  NameEdit->Color = varnel::Color{0, 0, 0};
  NameEdit->Font.Color = varnel::Color{255, 255, 255};
  FullScreen = Place<widgets::TCheckBox>(Config, 56, 240, 137, 25, "全画面表示", kMincho, 16, false);
  SaveButton = Place<widgets::TButton>(Config, 56, 376, 161, 33, "設定を保存", kMincho, 24, true);
}

}  // namespace varnel
