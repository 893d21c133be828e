#pragma once

#include <array>
#include <string_view>

// What a creature does in answer to a chat line, in short Chinese lines. A question gets a
// positive or a negative answer; any other line without a keyword gets a random one. Some
// lines repeat on purpose: a head-shake is the commonest "no", and a few reactions fit more
// than one mood.
namespace PonyReplies {

inline constexpr std::array<std::string_view, 14> PositiveReplies = {
    "开心地摇摇尾巴。", "蹭蹭你的手。",       "高兴地转了个圈。", "欢快地跳了起来。",
    "用鼻子轻轻碰你。", "发出满足的呼噜声。", "眼睛亮晶晶的。",   "靠在你身边。",
    "开心地叫了一声。", "对你笑了笑。",       "兴奋地跺跺脚。",   "轻轻地舔了舔你。",
    "用力地点点头。",   "歪着头看着你。"};

inline constexpr std::array<std::string_view, 17> NegativeReplies = {
    "摇摇头。",     "转过身去。",   "哼了一声。",   "摇摇头。",     "低下了头。",  "歪着头看着你。",
    "慢慢走开了。", "摇摇头。",     "皱起了鼻子。", "打了个哈欠。", "不理你。",    "摇摇头。",
    "甩了甩尾巴。", "闭上了眼睛。", "叹了口气。",   "看向别处。",   "耷拉着耳朵。"};

inline constexpr std::array<std::string_view, 14> RandomReplies = {
    "看着天上的云。", "嗅嗅地上的草。", "打了个哈欠。",   "追着一只蝴蝶。", "伸了个懒腰。",
    "挠挠耳朵。",     "竖起耳朵听。",   "在草地上打滚。", "抖了抖身子。",   "望着远方的山丘。",
    "踢了踢小石子。", "好奇地看着你。", "闻闻花香。",     "晒着太阳。"};

} // namespace PonyReplies
