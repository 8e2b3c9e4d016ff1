# Nothing lost, nothing misreported: inputs kept, files left alone, counts and documents whole.
golden(owned_text_labels owned_text ARGS --list_labels)
golden(owned_text_content owned_text ARGS --list_content)
golden(owned_text_run owned_text ARGS --run_test=@network-and-some-longer-text --log_level=message)
