#!/usr/bin/env python3
"""The layer check (tools/check_layers.py) on small trees: it passes a tree whose layers point one
way and names the include line of each way a tree can break them.

    test_check_layers.py CHECK_LAYERS_PY
"""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '../../tools/check_layers.py')

# A tree that keeps the layers: every area includes only areas below it.
SOUND = {
    'main.cpp': ['root/app.h'],
    'root/app.h': ['features/pos/counter.h', 'features/auth/login.h', 'core/ui/routes.h'],
    'root/shell/shell.cpp': ['root/app.h'],
    'features/pos/counter.h': ['features/pos/cart.h', 'shared/catalogue/product.h', 'core/ui/routes.h'],
    'features/pos/cart.h': [],
    'features/auth/login.h': ['core/ui/routes.h'],
    'shared/catalogue/product.h': ['shared/sales/price.h', 'core/json.h'],
    'shared/sales/price.h': ['core/json.h'],
    'core/ui/routes.h': ['core/json.h'],
    'core/json.h': [],
}


def with_include(path, target):
    tree = {file: list(includes) for file, includes in SOUND.items()}
    tree.setdefault(path, []).append(target)
    tree.setdefault(target, [])
    return tree


def run_check(tree):
    with tempfile.TemporaryDirectory() as folder:
        app = os.path.join(folder, 'app')
        for path, includes in tree.items():
            os.makedirs(os.path.dirname(os.path.join(app, path)), exist_ok=True)
            with open(os.path.join(app, path), 'w', encoding='utf-8') as source:
                source.write('#pragma once\n\n#include <QString>\n' + ''.join(f'#include "{i}"\n' for i in includes))
        done = subprocess.run([sys.executable, CHECK, app], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayers(unittest.TestCase):
    def test_a_tree_whose_layers_point_one_way_passes(self):
        code, out = run_check(SOUND)
        self.assertEqual(code, 0, out)

    def test_each_include_against_the_layers_is_named(self):
        # (the file, what it includes, the finding's start)
        cases = [
            ('features/pos/counter.h', 'features/auth/login.h',
             'app/features/pos/counter.h:7: features/pos includes features/auth/login.h (features/auth)'),
            ('features/pos/cart.h', 'root/app.h', 'app/features/pos/cart.h:4: features/pos includes root/app.h (root)'),
            ('core/json.h', 'shared/sales/price.h', 'app/core/json.h:4: core includes shared/sales/price.h'),
            ('core/json.h', 'features/pos/cart.h', 'app/core/json.h:4: core includes features/pos/cart.h'),
            ('shared/sales/price.h', 'features/pos/cart.h',
             'app/shared/sales/price.h:5: shared/sales includes features/pos/cart.h (features/pos)'),
            ('shared/sales/price.h', 'root/app.h', 'app/shared/sales/price.h:5: shared/sales includes root/app.h'),
            ('root/app.h', 'main.cpp', 'app/root/app.h:7: root includes main.cpp (entry)'),
            ('features/pos/cart.h', 'extras/tool.h', 'app/extras/tool.h: outside the layers'),
        ]
        for path, target, finding in cases:
            with self.subTest(include=f'{path} -> {target}'):
                code, out = run_check(with_include(path, target))
                self.assertEqual(code, 1, out)
                self.assertIn(finding, out)

    def test_a_circle_of_shared_topics_is_a_folder_cycle(self):
        code, out = run_check(with_include('shared/sales/price.h', 'shared/catalogue/product.h'))
        self.assertEqual(code, 1, out)
        self.assertIn('folder cycle: shared/catalogue -> shared/sales -> shared/catalogue\n'
                      '    app/shared/catalogue/product.h:4: includes shared/sales/price.h\n'
                      '    app/shared/sales/price.h:5: includes shared/catalogue/product.h', out)

    def test_an_include_is_found_beside_the_file_first_as_the_compiler_finds_it(self):
        tree = with_include('features/pos/counter.h', '../auth/login.h')
        del tree['../auth/login.h']
        code, out = run_check(tree)
        self.assertEqual(code, 1, out)
        self.assertIn('features/pos includes features/auth/login.h', out)


if __name__ == '__main__':
    unittest.main()
