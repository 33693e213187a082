#include "speech/chinese_voice_notice.h"

#include "core/gbk.h"

namespace vantrel {

Text noChineseVoiceMessage() {
  // Both places Windows offers the voices: the speech settings (Windows 10
  // and 11), and the language pack's speech feature.
  return utf8ToGbk(
      "没有安装中文语音库，语音提示会用其他语言的语音朗读，"
      "汉字提示和结果可能听不到或听不懂。"
      "添加中文语音：打开 Windows 的“设置 > 时间和语言 > 语音”，在“管理语音”中选择“添加语音”，"
      "添加中文（简体，中国）的语音；或在“设置 > 时间和语言 > 语言和区域”中添加中文，"
      "并为它安装“文本到语音转换”功能。添加后请重新打开“语音提示”。");
}

void ChineseVoiceNotice::promptsSwitched(bool promptsOn) {
  if (!promptsOn || shown_ || !engine_.missingChineseVoice())
    return;
  shown_ = true;
  (void)loop_.showMessageBox(noChineseVoiceMessage(), kInformationBox, std::nullopt);
}

}  // namespace vantrel
