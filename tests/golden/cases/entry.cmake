# Program entry, listings, registrars, decorators and the test case monitor, end to end.
golden(entry_list_hrf entry_listing ARGS --list_content)
golden(entry_list_dot entry_listing ARGS --list_content=DOT)
golden(entry_list_labels entry_listing ARGS --list_labels)
