"""What results show in a notebook (``_repr_html_``) and draw with ``plot()``.

``markup`` holds the shared pieces of the HTML (escaped text, tables, bars,
shades that read in light and dark themes), ``figures`` the matplotlib
figures, imported only when drawn; each other module shows one kind of
result.
"""
