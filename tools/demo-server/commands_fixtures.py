"""Fixture browsing commands of the demo server: ALPHACODELISTURL, the list of offer types.

The offer types and the leagues they are offered in are seeded by store.py from seed.py."""


def _commands():
    # Imported when a request runs: commands.py imports this module to list its scripts.
    import commands
    return commands


# ALPHACODELISTURL

def alphacodelist(ctx):
    """The offer types of one league ("cat"), or of all leagues without one or with 0. Each
    item travels twice: as CATOFFER/CODESC for the offer type window and as OTCODE/OTDESC
    for event-number entry."""
    cmd = _commands()
    cat = ctx.query.get("cat").strip()
    league = cmd.to_int(cat) if cat else 0
    if league is None:
        return cmd.refused(1601, "The league number is not a number.", "BAD_REQUEST")
    ctx.log.append(f"cat={league}")
    with ctx.store.read() as q:
        types = q.offer_types(league or None)
    lines = [("ITEM_COUNT", len(types))]
    for n, row in enumerate(types, start=1):
        lines += [(f"CATOFFER_{n}", row["code"]), (f"CODESC_{n}", row["description"]),
                  (f"OTCODE_{n}", row["code"]), (f"OTDESC_{n}", row["description"])]
    return cmd.Reply(lines=lines)


# LEAGUEURL

def league(ctx):
    """The leagues with their kind (1 matches, 2 outright events) and how many fixtures or
    outright events each has; "prn=1" (the print window) asks for the same list."""
    import catalogue
    ctx.log.append(f"prn={ctx.query.get('prn') or 0}")
    lines = [("ITEM_COUNT", len(catalogue.LEAGUES))]
    for n, (number, name, kind, _) in enumerate(catalogue.LEAGUES, start=1):
        count = (len(catalogue.OUTRIGHTS.get(number, [])) if kind == catalogue.OUTRIGHT
                 else len(catalogue.fixtures_of(number)))
        lines += [(f"LIGANUM_{n}", number), (f"LIGANAME_{n}", name), (f"EVENT_TYPE_{n}", kind),
                  (f"FIXNUM_{n}", count)]
    return _commands().Reply(lines=lines)
