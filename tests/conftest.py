# The end-to-end scripts' options and fixtures (support/e2e_fixtures.py).
pytest_plugins = ["e2e_fixtures"]
