# Names and defaults users bring from other frameworks.
golden(tree_global_fixture_spelling tree_global_fixture_spelling ARGS --log_level=message)
