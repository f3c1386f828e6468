#pragma once

#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_StateMachine.h"

// The level of the credits: page by page its machine "CreditsSM" writes a heading
// into the text "text0" and the page's lines into "text1"; the heading slides in from
// the left and the lines from the right, both hold for 150 frames once arrived, then
// slide out the way they came, and the next page follows. After the last page the
// closing text "text2" shows. Every visit starts again at the first page. The frame
// time is ignored; a missing text is left alone.
class CreditState : public Zorvex::Level {
public:
    using PageMachine = Zorvex::StateMachine<CreditState>;

    static constexpr float kTitleSpeed = 12.0f;  // units per frame
    static constexpr float kBodySpeed = 17.0f;
    static constexpr std::int32_t kHoldFrames = 150;
    static constexpr float kTitleStart = -500.0f;
    static constexpr float kBodyStart = 500.0f;

    CreditState();
    ~CreditState() override;

    const char* GetClassName() const override { return "CreditState"; }
    std::uint32_t GetSize() const override { return sizeof(CreditState); }
    // The level's record, then the page machine's (as MyGame saves its screen machine).
    void Save(Core::File& file) override;
    // A page machine record that is cut short or names a page the machine does not
    // have is dropped: the credits go on from where they were.
    void Load(Core::File& file) override;
    void OnStart() override;
    // One step of the page machine, then the slide of the page shown.
    void Update(float dt) override;

    PageMachine* GetPageMachine() const { return pages_.Get(); }

    // The page machine's callbacks and conditions.
    void OnEnterPage(float dt);
    void ShowThanks(float dt);
    bool IsPageDone(float dt);
    bool IsAlways(float dt) { return true; }

private:
    Core::SmartPointer<PageMachine> BuildCreditsSM();
    void UpdatePage();

    float titleSpeed_ = kTitleSpeed;
    bool titleArrived_ = false;
    bool bodyArrived_ = false;
    float bodySpeed_ = kBodySpeed;
    std::int32_t hold_ = kHoldFrames;
    bool pageDone_ = false;
    float bodyTarget_ = 0.0f;
    float titleTarget_ = -117.0f;
    bool showClosingText_ = false;
    Core::SmartPointer<PageMachine> pages_;
};
