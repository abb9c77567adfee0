def all_screens():
    return {}
