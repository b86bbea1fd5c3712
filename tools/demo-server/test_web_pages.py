"""The demo server's own web pages, read as files."""

import pathlib
import re
import unittest

import seed

HERE = pathlib.Path(__file__).resolve().parent
BUTTON_TABLE = HERE.parent.parent / "shell" / "ButtonTable.h"
TEXT_IDS = HERE.parent.parent / "settings" / "TextIds.h"
# The buttons of a fixture row, which have no interface text.
ROW_BUTTONS = {"+", "CS", "HF"}


def main_button_keys():
    """Interface text number of each function button of the main window -> its key."""
    numbers = dict(re.findall(r"^\s*(\w+) = (\d+),", TEXT_IDS.read_text(), re.M))
    rows = re.findall(r'\{"btn\w+", ButtonTag::\w+, \d+, TextIds::(\w+), "[^"]*", \w+,\s*\w+, '
                      r'\d+,\s*Qt::Key_(F\d+)\}', BUTTON_TABLE.read_text())
    return {int(numbers[text]): key for text, key in rows}


class WebPagesTest(unittest.TestCase):
    def test_the_pages_name_the_buttons_as_the_terminal_captions_them(self):
        keys = main_button_keys()
        self.assertEqual(keys[263], "F2")
        for page in sorted((HERE / "web").glob("*.html")):
            for name in re.findall(r"<b>(.*?)</b>", page.read_text(), re.S):
                name = " ".join(name.split())
                with self.subTest(page=page.name, name=name):
                    if name in ROW_BUTTONS:
                        continue
                    key, _, caption = name.partition(" ")
                    if not re.fullmatch(r"F\d+", key):
                        key, caption = "", name
                    numbers = [n for n, text in seed.TEXTS.items() if text == caption]
                    self.assertTrue(numbers, "no button has this caption")
                    # A key in front names the main window's button that shows that key.
                    if key:
                        self.assertIn(key, [keys.get(n) for n in numbers])


if __name__ == "__main__":
    unittest.main()
