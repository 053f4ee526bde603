#pragma once
// CMessageFrame: the panel at the bottom of the map screen ("main_down_frame"). On its left
// the face of whoever speaks, in the middle a text area, on its right a menu of up to four
// entries with a pulsing highlight on the hovered one. The same panel carries the month's
// announcements, the player's command menus and the short questions asked while a command
// runs.
//
// The panel draws into a target surface (the back buffer) and erases its parts from a
// source surface (the screen's background picture). Each operation redraws and presents
// only the part of the panel it changed. All rectangles below are in panel coordinates;
// drawing moves them by the panel's position.
//
// Without its picture (Create failed) the panel draws nothing, but it still keeps its text,
// face and menu, so the hit rectangles of the shown menu stay usable.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "campaign/frame_message.h"
#include "core/geometry.h"
#include "present/surface.h"

namespace valdane {

class CScene;
class CMainWnd;
class CWarrior;
class CFontFace;

class CMessageFrame {
  public:
    static constexpr CRect kTextRect{102, 47, 430, 99};
    static constexpr CRect kTextDrawRect{105, 50, 427, 96};  // the text area less 3 each side
    static constexpr CRect kMenuRect{521, 31, 614, 102};
    static constexpr CRect kFaceRect{14, 13, 90, 105};
    // The menu area in four rows of 17 pixels (the last takes the rest), for four items.
    static constexpr std::array<CRect, 4> kRows4{{
        {521, 31, 614, 48},
        {521, 48, 614, 65},
        {521, 65, 614, 82},
        {521, 82, 614, 102},
    }};
    // The menu area less 5 on every side in three rows of 20 pixels, for one to three items.
    static constexpr std::array<CRect, 3> kRows3{{
        {526, 36, 609, 56},
        {526, 56, 609, 76},
        {526, 76, 609, 97},
    }};
    static constexpr int kDefaultWidth = 630;
    static constexpr int kDefaultHeight = 116;

    // The scene whose Present shows what the panel drew (none: the window of the game).
    explicit CMessageFrame(CScene* owner = nullptr);
    ~CMessageFrame();
    CMessageFrame(const CMessageFrame&) = delete;
    CMessageFrame& operator=(const CMessageFrame&) = delete;

    void SetOwner(CScene* owner) { m_Owner = owner; }

    // Stores the surfaces and loads the panel picture keyed magenta; its size becomes the
    // panel's. False (the panel draws nothing) when the picture cannot be loaded.
    bool Create(CSurface* target, const CSurface* source);
    void SetPosition(int x, int y);
    // The panel picture goes, and with it the surfaces: nothing is drawn until Create.
    void Release();

    // Redraws the whole panel unless clip is given and misses it. No present.
    bool DrawAll(const CRect* clip);
    // The text shown (line feeds start new lines); redrawn and presented.
    bool SetText(std::string_view text);
    // A warrior's face beside the text; null changes nothing. True when a face was drawn.
    bool SetSpeaker(CWarrior* warrior);
    // Takes a copy of the menu and shows it. False for a null menu or one without items
    // (the copy is taken even then, so the old rows hit nothing any more).
    bool SetMessage(const CFrameMessage* menu);
    bool SetMessage(const CFrameMessage& menu) { return SetMessage(&menu); }
    // Erases the menu area and forgets the menu.
    void ClearChoices();
    // The index of the shown item under a screen point, or -1.
    int HitChoice(int x, int y) const;

    // What the panel holds.
    int X() const { return m_X; }
    int Y() const { return m_Y; }
    CRect FrameRect() const { return m_FrameRect; }
    // A panel rectangle in screen coordinates.
    CRect OnScreen(CRect panelRect) const;
    const std::string& Text() const { return m_Text; }
    const CFrameMessage& Menu() const { return m_Menu; }
    CWarrior* Face() const { return m_Face; }
    int Pulse() const { return m_Pulse; }
    bool PulseRising() const { return m_PulseRising != 0; }
    bool HasPicture() const { return m_Frame != nullptr; }
    // The rows the shown menu uses: four rows for exactly four items, otherwise three; only
    // the first Menu().count of them are hit.
    const CRect* HitRects() const;

  private:
    bool CanDraw() const { return m_Target && m_Frame; }
    void EraseTinted(CRect panelRect);
    void DrawTextArea();
    bool DrawFace();
    void DrawMenuArea();
    void AdvancePulse();
    void PresentPart(CRect panelRect);
    CMainWnd* Window() const;
    CFontFace* TextFont() const;

    CScene* m_Owner;
    CSurface* m_Target = nullptr;
    const CSurface* m_Source = nullptr;
    std::unique_ptr<CSurface> m_Frame;
    int m_X = 0;
    int m_Y = 0;
    CRect m_FrameRect{0, 0, kDefaultWidth, kDefaultHeight};
    std::string m_Text;
    CFrameMessage m_Menu;
    CWarrior* m_Face = nullptr;
    int m_Pulse = 0;
    std::uint8_t m_PulseRising = 1;
};

}  // namespace valdane
