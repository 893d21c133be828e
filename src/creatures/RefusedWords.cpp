#include "creatures/RefusedWords.h"

#include "creatures/ChatReplies.h"
#include "engine/core/Resources.h"

namespace RefusedWords {
namespace {

// One word a line. Mild words a child says every day (silly, stupid) are left out, and so are
// words that are parts of ordinary ones.
constexpr std::string_view kText = R"(fuck
bullshit
shithead
shitty
dipshit
bitch
bastard
asshole
arsehole
dickhead
cocksucker
wanker
whore
slut
nigger
faggot
douchebag
dumbass
porn
傻逼
傻屄
煞笔
他妈的
你妈的
操你
肏你
草泥马
王八蛋
混蛋
贱人
婊子
狗屎
屁眼
鸡巴
滚蛋
去死
白痴
弱智
色情
做爱
强奸
)";

} // namespace

void RegisterMissing() {
    if (engine::Resources::Load<const std::string>(resourcePath))
        return;
    engine::Resources::Register(std::string(resourcePath),
                                std::make_shared<const std::string>(kText));
}

std::shared_ptr<const std::string> Load() {
    return engine::Resources::Load<const std::string>(resourcePath);
}

std::vector<std::string> Parse(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::string word;
        for (char c : line)
            if (c != '\r')
                word.push_back(c);
        if (!word.empty())
            words.push_back(ChatReplies::LowerAscii(word));
    }
    return words;
}

} // namespace RefusedWords
