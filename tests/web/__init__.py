# The driver of the page.
