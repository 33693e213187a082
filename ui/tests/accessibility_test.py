#!/usr/bin/python3
"""What a screen reader finds in the real program, through AT-SPI: the names,
roles and states of the windows and display lines, the display lines'
character boxes, the events a screen reader speaks from (the display's text
changes, the check mark of 语音提示 changing once, the caption change of a
refused radix switch carrying the new caption), the Chinese buttons of a
message box, and the display's text after a long paste against what 复制
puts on the clipboard. The program is driven as a person drives it: pointer clicks (by
XTest, through xdotool) at the places AT-SPI reports.

    scripts/with-test-env.sh ui/tests/accessibility_test.py PROGRAM
"""

import os
import subprocess
import sys
import time
import unittest

import pyatspi
from gi.repository import GLib

from atspi_tree import click, find, states, wait_for

PROGRAM = None


def text_of(node):
    return node.queryText().getText(0, -1)


class ProgramTest(unittest.TestCase):
    def setUp(self):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen([PROGRAM], env=env)
        self.app = wait_for(self.find_app, what="the program on the accessibility bus")
        self.frame = wait_for(lambda: find(self.app, "Vantrel", "frame"),
                              what="the main window")
        wait_for(lambda: "showing" in states(self.frame), what="the main window shown")

    def tearDown(self):
        self.process.terminate()
        self.process.wait(timeout=10)

    def find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def choose(self, menu, item):
        """Opens a menu of the menu bar and clicks one of its items."""
        click(find(self.frame, menu, "menu item"))
        entry = find(self.frame, item)
        wait_for(lambda: "showing" in states(entry), what=item + " on screen")
        time.sleep(0.2)  # the popup is painted
        click(entry)

    def key(self, name):
        click(find(self.frame, name, "push button"))

    def events_during(self, kinds, action, until, timeout=15):
        """Runs action, then collects the events of the given kinds until
        until(events) holds or the timeout passes; returns them as
        (type, source name, detail1, any_data) tuples. Events that come
        while action runs wait on the bus until the collecting begins."""
        events = []

        def on_event(event):
            data = event.any_data if isinstance(event.any_data, (str, int)) else None
            events.append((event.type, event.source.name, event.detail1, data))

        for kind in kinds:
            pyatspi.Registry.registerEventListener(on_event, kind)
        deadline = time.monotonic() + timeout

        def stop_when_done():
            if until(events) or time.monotonic() > deadline:
                pyatspi.Registry.stop()
                return False
            return True

        action()
        GLib.timeout_add(100, stop_when_done)
        pyatspi.Registry.start()
        for kind in kinds:
            pyatspi.Registry.deregisterEventListener(on_event, kind)
        return events


class NamesAndRoles(ProgramTest):
    def test_windows_and_display_lines_are_named_for_what_they_show(self):
        self.assertEqual(self.frame.getRoleName(), "frame")
        lines = {
            "输入或结果": "0",    # 编辑框1: the entry or the result
            "第一个操作数": "0",  # 编辑框2
            "运算符": "",         # 编辑框4
        }
        for name, text in lines.items():
            with self.subTest(name):
                line = find(self.frame, name)
                self.assertIsNotNone(line)
                self.assertEqual(line.getRoleName(), "text")
                self.assertIn("read only", states(line))
                self.assertNotIn("editable", states(line))
                self.assertEqual(text_of(line), text)
        # Each shown character has its box on the line, left to right: a
        # screen reader's review of the screen reads the line by them.
        entry = find(self.frame, "输入或结果")
        self.key("数字1")
        self.key("数字2")
        wait_for(lambda: text_of(entry) == "12", what="12 in the entry")
        line = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        boxes = [entry.queryText().getCharacterExtents(i, pyatspi.DESKTOP_COORDS) for i in (0, 1)]
        for box in boxes:
            self.assertGreater(box[2], 0)
            self.assertTrue(line.x <= box[0] and box[0] + box[2] <= line.x + line.width, box)
            self.assertTrue(line.y <= box[1] and box[1] + box[3] <= line.y + line.height, box)
        self.assertLess(boxes[0][0], boxes[1][0])
        self.assertEqual(entry.queryText().getOffsetAtPoint(boxes[1][0] + 1, boxes[1][1] + 1,
                                                            pyatspi.DESKTOP_COORDS), 1)

        radix = find(self.frame, "进制", "panel")
        self.assertIsNotNone(radix)
        self.assertEqual([c.name for c in radix], ["二进制", "八进制", "十进制", "十六进制"])
        self.assertIn("checked", states(find(radix, "十进制")))
        # The keys were named well already and stay so.
        self.assertIsNotNone(find(self.frame, "数字7", "push button"))
        self.assertIsNotNone(find(self.frame, "退格", "push button"))

    def test_voice_prompt_item_is_checkable_and_opens_a_dialog_named_by_its_caption(self):
        # Check boxes at their places in the menu: a
        # screen reader drops a focused item whose menu does not find it.
        standard = find(self.frame, "标准型", "check box")
        self.assertIn("checked", states(standard))
        self.assertNotIn("enabled", states(standard))
        prompts = find(self.frame, "语音提示", "check box")
        self.assertNotIn("checked", states(prompts))
        self.assertEqual([standard.getIndexInParent(), prompts.getIndexInParent()], [0, 1])

        # Choosing it is one change of its mark for a listener, to checked.
        events = self.events_during(
            ["object:state-changed:checked"], lambda: self.choose("程序", "语音提示"),
            until=lambda events: find(self.app, "选择语音库", "dialog") is not None
            and len(events) > 0, timeout=20)
        dialog = wait_for(lambda: find(self.app, "选择语音库", "dialog"),
                          what="the voice window")
        self.assertIn("showing", states(dialog))
        self.assertIn("checked", states(prompts))
        self.assertEqual([e for e in events if e[1] == "语音提示"],
                         [("object:state-changed:checked", "语音提示", 1, None)])
        # The voice window's list by what it holds, and the way out told.
        self.assertIsNotNone(find(dialog, "语音库"))
        self.assertIn("Alt+F4", dialog.description)

    def test_message_box_buttons_are_chinese(self):
        self.choose("帮助", "关于")
        ok = wait_for(lambda: find(self.app, "确定", "push button"), what="the about box")
        self.assertIsNone(find(self.app, "OK", "push button"))
        click(ok)
        wait_for(lambda: find(self.app, "确定", "push button") is None, what="the box closed")


class CaptionChange(ProgramTest):
    def test_refused_radix_switch_announces_the_caption_and_its_return(self):
        for key in ("数字1", "小数点", "数字5"):
            self.key(key)
        entry = find(self.frame, "输入或结果")
        wait_for(lambda: text_of(entry) == "1.5", what="1.5 in the entry")

        heard = []

        def on_name_change(event):
            # The new caption travels with the event: a screen reader speaks
            # what the event carries.
            if event.source.getRoleName() == "frame":
                heard.append(event.any_data)

        pyatspi.Registry.registerEventListener(on_name_change,
                                               "object:property-change:accessible-name")
        binary = find(self.frame, "二进制", "radio button")
        deadline = time.monotonic() + 15

        def until_both_heard():
            if len(heard) >= 2 or time.monotonic() > deadline:
                pyatspi.Registry.stop()
                return False
            return True

        GLib.timeout_add(100, lambda: click(binary) and False)
        GLib.timeout_add(100, until_both_heard)
        pyatspi.Registry.start()
        pyatspi.Registry.deregisterEventListener(on_name_change,
                                                 "object:property-change:accessible-name")
        self.assertEqual(heard, ["存在小数点", "Vantrel"])
        self.assertEqual(self.frame.name, "Vantrel")


class DisplayEvents(ProgramTest):
    def test_display_lines_report_each_change_of_their_text(self):
        entry = find(self.frame, "输入或结果")

        def action():
            self.key("数字7")
            self.key("加号")

        events = self.events_during(
            ["object:text-changed:insert", "object:text-changed:delete"], action,
            until=lambda events: ("object:text-changed:insert", "运算符", 0, "+") in events)
        self.assertEqual(text_of(entry), "0")
        self.assertEqual([e for e in events if e[1] == "输入或结果"], [
            ("object:text-changed:delete", "输入或结果", 0, "0"),
            ("object:text-changed:insert", "输入或结果", 0, "7"),
            ("object:text-changed:delete", "输入或结果", 0, "7"),
            ("object:text-changed:insert", "输入或结果", 0, "0"),
        ])
        self.assertIn(("object:text-changed:insert", "第一个操作数", 0, "7"), events)


class LongPaste(ProgramTest):
    def clipboard(self):
        # Nothing (and a complaint) while no one owns the clipboard yet.
        return subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                              capture_output=True).stdout.decode()

    def test_display_text_is_what_copy_gives_after_paste_and_backspace(self):
        pasted = "1" * 39999 + "9"  # 40,000 bytes ending in 9
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        owner.stdin.write(pasted.encode())
        owner.stdin.close()
        try:
            wait_for(lambda: self.clipboard() == pasted, what="the text on the clipboard")
            entry = find(self.frame, "输入或结果")
            self.choose("编辑", "粘贴")
            wait_for(lambda: entry.queryText().characterCount == 40000, what="the paste")
        finally:
            owner.terminate()
            owner.wait()
        for expected in (pasted, pasted[:-1]):
            with self.subTest(len(expected)):
                wait_for(lambda: text_of(entry) == expected, what="the display text")
                self.choose("编辑", "复制")
                wait_for(lambda: self.clipboard() == expected, what="复制 to give the display")
            self.key("退格")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
