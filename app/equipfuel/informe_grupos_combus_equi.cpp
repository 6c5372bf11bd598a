/*
 * Builds the grouped fuel reports of the machines, live or historical, from rows already staged in
 * the workstation's local table. The kind of report selects a list of grouping levels, a list of
 * printed columns and an "Order By" clause, and one common routine turns those into bands. That
 * routine reads the rows twice: first to add up the totals of each group at each level, then as
 * the report's own source, where each footer finds its totals again by key. The level lists and
 * the order clauses are written separately, so a change to the nesting in one has to be made in
 * the other. Column titles also serve as lookup keys, because a footer figure takes its position
 * from the column with the same title.
 */
#include "app/equipfuel/informe_grupos_combus_equi.h"

#include <functional>
#include <map>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/kit/cabecera_informe.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/standard_page.h"

namespace equipfuel {

using calc::TBase;
using calc::TConsulta;
using platform::report::RowView;

namespace {

// What a group of a grouped report adds up.
struct TSumasGrupoEqui {
  // The zero initialisers matter: the totals map creates an entry the first time a key is met and
  // adds to it straight away.
  double horas = 0, cantidad = 0, precio = 0, importe = 0, tasa = 0, descuento = 0, total = 0;
};

// A figure of a footer.
enum class TCifraGrupoEqui {
  // Horas to Total are plain sums of the rows' values, so Precio adds up the rows' prices.
  // PrecioMedio, PrecioMedioConHoras and Consumo are quotients worked out from those sums when the
  // footer prints, not averages of the rows' own figures.
  Horas, Cantidad, Precio, PrecioMedio, PrecioMedioConHoras, Importe, Tasa, Descuento, Total, Consumo
};

// A figure under the column of that title.
struct TCifraPieEqui {
  // Must equal a title of the same report's columns character for character: the tanks' report
  // says "% DESCUENTO" where the others say "%DESC.". A title that is not found gives position 0
  // and width 0.
  const char* columna;
  TCifraGrupoEqui cifra;
};

// A printed column: title, x, width, text of a row.
struct TColumnaGrupoEqui {
  const char* titulo;
  // Same units as the bands of the page, where the group headers run from 0 to 277. The history
  // leaves both at 0 when listing its columns and fills them in at the end.
  double x, ancho;
  std::function<QString(const RowView&)> texto;
};

// A level of grouping, outer first.
struct TNivelGrupoEqui {
  // Passed on as the name of the report group.
  QString nombre;
  // The level's key from a column reader (both the totals and the bands
  // read by it).
  std::function<QString(const std::function<QString(const char*)>&)> clave;
  std::function<QString(const RowView&)> cabecera;  // none: no header
  // Becomes the report group's repeat_header.
  bool repetir = false;
  bool titulos = false;  // the column titles under the header
  // Label at the left of the footer. Neither this nor the figures below are used when the level
  // has the tanks' company footer.
  QString pie;
  std::vector<TCifraPieEqui> cifras;
  // The tanks' company footer: "Total Empresa:  " and the total in one
  // text, left out while that total is 0.
  bool pie_total_empresa = false;
};

QString CifraGrupoEqui(double v) { return common::FormatearNumero(v, 2); }

// A null or absent value prints as blank, so it can be told apart from a real zero.
QString NumeroGrupoEqui(const RowView& v, const char* campo, int decimales) {
  const QVariant x = v.Value(campo);
  if (!x.isValid() || x.isNull()) return {};
  return common::FormatearNumero(x.toDouble(), decimales);
}

// A tank line under its tank, a pump line under its pump: apart even when
// a tank and a pump share a name.
QString ClaveDepositoOSurtidor(const std::function<QString(const char*)>& c) {
  const QString deposito = c("DEPOSITO");
  // The tank decides: a row naming both counts as a tank row. Tank "Norte" gives "D:Norte" and
  // pump "Norte" gives "S:Norte", so the two never share totals.
  return deposito.isEmpty() ? "S:" + c("SURTIDOR") : "D:" + deposito;
}

// The printed counterpart of the key above, with the same rule that the tank wins, but without the
// prefix.
QString DepositoOSurtidor(const RowView& v) {
  return v.Text("DEPOSITO").isEmpty() ? v.Text("SURTIDOR") : v.Text("DEPOSITO");
}

// Turns a group's sums into footer text. The quotients return from inside the switch, so
// solo_positivas affects only the plain sums.
QString TextoCifraEqui(const TSumasGrupoEqui& s, TCifraGrupoEqui cifra, bool solo_positivas) {
  double v = 0;
  switch (cifra) {
    case TCifraGrupoEqui::Consumo:
      // Quantity per hour: 200 over 50 hours gives 4. Without positive hours and quantity it
      // prints a formatted 0, unlike the mean prices, which go blank.
      return s.horas > 0 && s.cantidad > 0 ? CifraGrupoEqui(s.cantidad / s.horas) : CifraGrupoEqui(0);
    case TCifraGrupoEqui::PrecioMedio:
      // Amount over quantity, weighted by what was refuelled: 100 at 1.20 and 300 at 1.60 add up
      // to 600 over 400, hence 1.5 and not the 1.4 of a simple average. The test on the quantity
      // also prevents a division by zero.
      return s.cantidad > 0 ? common::FormatearNumero(s.importe / s.cantidad, 3) : QString();
    case TCifraGrupoEqui::PrecioMedioConHoras:
      // The same mean, but blank as well when the group has no hours.
      return s.cantidad > 0 && s.horas > 0 ? common::FormatearNumero(s.importe / s.cantidad, 3) : QString();
    case TCifraGrupoEqui::Horas: v = s.horas; break;
    case TCifraGrupoEqui::Cantidad: v = s.cantidad; break;
    case TCifraGrupoEqui::Precio: v = s.precio; break;
    case TCifraGrupoEqui::Importe: v = s.importe; break;
    case TCifraGrupoEqui::Tasa: v = s.tasa; break;
    case TCifraGrupoEqui::Descuento: v = s.descuento; break;
    case TCifraGrupoEqui::Total: v = s.total; break;
  }
  // With solo_positivas a sum of zero or below is left blank; otherwise it prints as it is, zeros
  // included.
  return solo_positivas && !(v > 0) ? QString() : CifraGrupoEqui(v);
}

// The closure keeps the pointer, not a copy of the text, so the field name has to outlive the
// report. String literals, as used throughout here, do.
std::function<QString(const RowView&)> TextoCampoEqui(const char* campo) {
  return [campo](const RowView& v) { return v.Text(campo); };
}

// Holds the field name by pointer too, so it needs a literal as well.
std::function<QString(const RowView&)> NumeroCampoEqui(const char* campo, int decimales) {
  return [campo, decimales](const RowView& v) { return NumeroGrupoEqui(v, campo, decimales); };
}

// Positions are fixed by hand for each kind: a column's x plus its width must not pass the next
// column's x, nor 277 for the last one. Renaming a title also means renaming it in the footer
// figures of the levels.
std::vector<TColumnaGrupoEqui> ColumnasGrupoEqui(TTipoInformeCombusEqui tipo) {
  const auto fecha = [](const RowView& v) { return common::TextoFecha(v.Value("FECHA").toDate()); };
  switch (tipo) {
    case TTipoInformeCombusEqui::Depositos:
      return {{"FECHA", 0, 22, fecha},
              {"CANTIDAD", 45, 22, NumeroCampoEqui("CANTIDAD", 2)},
              {"PRECIO", 67, 20, NumeroCampoEqui("PRECIO", 3)},
              {"IMPORTE", 87, 22, NumeroCampoEqui("IMPORTE", 2)},
              {"% DESCUENTO", 109, 24, NumeroCampoEqui("TIPO_DESCUENTO", 2)},
              {"DESCUENTO", 133, 22, NumeroCampoEqui("DESCUENTO", 2)},
              {"TOTAL", 155, 22, NumeroCampoEqui("TOTAL", 2)},
              {"REPOSTADO POR", 180, 97, TextoCampoEqui("REPOS_POR")}};
    case TTipoInformeCombusEqui::Surtidores:
      return {{"FECHA", 0, 22, fecha},
              {"C/P", 30, 8, TextoCampoEqui("C_PROPIO")},
              {"HORAS", 38, 20, NumeroCampoEqui("HORAS_TRABAJO", 2)},
              {"CANTIDAD", 58, 20, NumeroCampoEqui("CANTIDAD", 2)},
              {"PRECIO", 78, 18, NumeroCampoEqui("PRECIO", 3)},
              {"IMPORTE", 96, 20, NumeroCampoEqui("IMPORTE", 2)},
              {"%DESC.", 116, 14, NumeroCampoEqui("TIPO_DESCUENTO", 2)},
              {"DESCUENTO", 130, 20, NumeroCampoEqui("DESCUENTO", 2)},
              {"TOTAL", 150, 20, NumeroCampoEqui("TOTAL", 2)},
              {"CONS. x H.", 170, 18, NumeroCampoEqui("CONSU_MEDIO_H", 2)},
              {"REPOSTADO POR", 190, 87, TextoCampoEqui("REPOS_POR")}};
    default: {
      std::vector<TColumnaGrupoEqui> c = {{"FECHA", 0, 22, fecha},
                                          {"DEPOSITO", 22, 32, DepositoOSurtidor},
                                          {"C/P", 54, 8, TextoCampoEqui("C_PROPIO")},
                                          {"HORAS", 62, 20, NumeroCampoEqui("HORAS_TRABAJO", 2)},
                                          {"CANTIDAD", 82, 20, NumeroCampoEqui("CANTIDAD", 2)},
                                          {"PRECIO", 102, 18, NumeroCampoEqui("PRECIO", 3)},
                                          {"IMPORTE", 120, 20, NumeroCampoEqui("IMPORTE", 2)},
                                          {"%DESC.", 140, 14, NumeroCampoEqui("TIPO_DESCUENTO", 2)},
                                          {"DESCUENTO", 154, 20, NumeroCampoEqui("DESCUENTO", 2)},
                                          {"TOTAL", 174, 20, NumeroCampoEqui("TOTAL", 2)},
                                          {"CONS. x H.", 194, 18, NumeroCampoEqui("CONSU_MEDIO_H", 2)}};
      // This column fills the space from 214 to 277. The persons' report goes without it because
      // the person is already in its group header.
      if (tipo == TTipoInformeCombusEqui::FormasPago)
        c.push_back({"REPOSTADO POR", 214, 63, TextoCampoEqui("REPOS_POR")});
      return c;
    }
  }
}

// The history's columns (LisHistoCombusEqui has no discount, total or
// notes): by kind, as each history report prints them.
std::vector<TColumnaGrupoEqui> ColumnasHistoGrupoEqui(TTipoInformeCombusEqui tipo) {
  const auto fecha = [](const RowView& v) { return common::TextoFecha(v.Value("FECHA").toDate()); };
  const TColumnaGrupoEqui repostado{"REPOSTADO POR", 0, 0, TextoCampoEqui("REPOS_POR")};
  std::vector<TColumnaGrupoEqui> c = {{"FECHA", 0, 0, fecha}};
  switch (tipo) {
    case TTipoInformeCombusEqui::Depositos:
    case TTipoInformeCombusEqui::Surtidores:
      c.push_back({"C/P", 0, 0, TextoCampoEqui("C_PROPIO")});
      break;
    case TTipoInformeCombusEqui::FormasPago:
      // Payments read the tank field alone, so a row without a tank leaves the cell blank; the
      // default case below falls back to the pump.
      c.push_back({"DEPOSITO", 0, 0, TextoCampoEqui("DEPOSITO")});
      c.push_back({"C/P", 0, 0, TextoCampoEqui("C_PROPIO")});
      break;
    default:
      c.push_back({"DEPOSITO", 0, 0, DepositoOSurtidor});
      c.push_back({"C/P", 0, 0, TextoCampoEqui("C_PROPIO")});
      break;
  }
  // The figures common to every history kind, always in this order. Prices take two decimals here
  // against three in the live report.
  for (const TColumnaGrupoEqui& n : {TColumnaGrupoEqui{"HORAS", 0, 0, NumeroCampoEqui("HORAS_TRABAJO", 2)},
                                     TColumnaGrupoEqui{"CANTIDAD", 0, 0, NumeroCampoEqui("CANTIDAD", 2)},
                                     TColumnaGrupoEqui{"PRECIO", 0, 0, NumeroCampoEqui("PRECIO", 2)},
                                     TColumnaGrupoEqui{"IMPORTE", 0, 0, NumeroCampoEqui("IMPORTE", 2)},
                                     TColumnaGrupoEqui{"CONS. x H.", 0, 0, NumeroCampoEqui("CONSU_MEDIO_H", 2)}})
    c.push_back(n);
  // In the persons' history the name already heads the group, and leaving the column out keeps
  // that narrower page within 172.
  if (tipo != TTipoInformeCombusEqui::ReposPor) c.push_back(repostado);
  // Laid out left to right: the texts wider than the figures.
  double x = 0;
  // Widths are chosen by title and each column starts where the previous one ends. For the pumps:
  // FECHA at 0, C/P at 22, HORAS at 30, then steps of 22 up to REPOSTADO POR at 140, ending at
  // 200. A new title gets width 22 unless it is added to this list.
  for (TColumnaGrupoEqui& col : c) {
    const QString t = QString::fromUtf8(col.titulo);
    col.ancho = t == "FECHA" ? 22 : t == "DEPOSITO" ? 32 : t == "C/P" ? 8 : t == "REPOSTADO POR" ? 60 : 22;
    col.x = x;
    x += col.ancho;
  }
  return c;
}

using TLectorEqui = std::function<QString(const char*)>;

// Base for the levels that group by a single field. The key goes through a reader function, so the
// same closure works on the query when adding up and on a report row when printing. The field name
// is kept by pointer and must be a literal.
TNivelGrupoEqui NivelCampoEqui(const char* campo, std::function<QString(const RowView&)> cabecera) {
  TNivelGrupoEqui n;
  n.nombre = QString::fromUtf8(campo);
  n.clave = [campo](const TLectorEqui& c) { return c(campo); };
  n.cabecera = std::move(cabecera);
  return n;
}

// Groups by the registration alone; the machine's name and code in the header come from the row at
// hand and do not split the group.
TNivelGrupoEqui NivelEquipoEqui() {
  return NivelCampoEqui("MATRI_EQUI", [](const RowView& v) {
    return "Matrícula: " + v.Text("MATRI_EQUI") + "   Equipo: " + v.Text("S_EQUIPO") +
           "   Código: " + v.Text("COD_EQUI");
  });
}

TNivelGrupoEqui NivelCombustibleEqui() {
  TNivelGrupoEqui n =
      NivelCampoEqui("COMBUSTIBLE", [](const RowView& v) { return "Combustible: " + v.Text("COMBUSTIBLE"); });
  // In the layouts where fuel is the innermost level, the column titles go under its header, just
  // above the detail lines.
  n.titulos = true;
  return n;
}

// The payments, persons and tanks-or-pumps kinds group by their own field,
// then machine, then fuel; the live report and the history word the own
// group's header and foot each their way.
bool PorDepositoOSurtidor(TTipoInformeCombusEqui tipo) {
  // Defined by exclusion, so the plain fuel kind answers true as well; the history deals with that
  // kind before asking.
  return tipo != TTipoInformeCombusEqui::FormasPago && tipo != TTipoInformeCombusEqui::ReposPor;
}

TNivelGrupoEqui NivelPropioEqui(TTipoInformeCombusEqui tipo, bool historico) {
  TNivelGrupoEqui n;
  switch (tipo) {
    case TTipoInformeCombusEqui::FormasPago:
      n = NivelCampoEqui("FORMAPAGO",
                         [](const RowView& v) { return "Forma de pago: " + v.Text("FORMAPAGO"); });
      n.pie = QStringLiteral("Total Forma de Pago");
      break;
    case TTipoInformeCombusEqui::ReposPor:
      n = NivelCampoEqui("REPOS_POR", [historico](const RowView& v) {
        return (historico ? "Repostado Por: " : "Repostado Por...: ") + v.Text("REPOS_POR");
      });
      n.pie = historico ? QStringLiteral("Total Repostador") : QStringLiteral("Total Repostado");
      break;
    default:
      n.nombre = QStringLiteral("DEPOSITO_SURTIDOR");
      n.clave = ClaveDepositoOSurtidor;
      n.cabecera = [](const RowView& v) { return "Depósito: " + DepositoOSurtidor(v); };
      n.pie = historico ? QStringLiteral("Tota Depósito") : QStringLiteral("Total Depósito");
      break;
  }
  return n;
}

// The figures of each level's foot.
struct TCifrasNivelesEqui {
  // Filled by position in the callers, so the order of these members is part of the contract:
  // company, own group, machine, fuel.
  std::vector<TCifraPieEqui> empresa, propio, equipo, combustible;
};

// Company (with the company option), own group, machine, fuel; `repetir`
// repeats the inner headers.
std::vector<TNivelGrupoEqui> NivelesPropiosEqui(TTipoInformeCombusEqui tipo, bool historico,
                                                TNivelGrupoEqui empresa, bool con_empresa,
                                                const TCifrasNivelesEqui& cifras, bool repetir) {
  // Affects only the wording of the footers here; the own group is chosen separately from the
  // kind.
  const bool depositos = PorDepositoOSurtidor(tipo);
  std::vector<TNivelGrupoEqui> niveles;
  if (con_empresa) {
    // The company level arrives by value, so the footer is set on a copy while the header and
    // repeat flag the caller gave it are kept.
    empresa.pie = depositos ? QStringLiteral("Tota Empresa") : QStringLiteral("Total Empresa");
    empresa.cifras = cifras.empresa;
    niveles.push_back(empresa);
  }
  TNivelGrupoEqui propio = NivelPropioEqui(tipo, historico);
  propio.cifras = cifras.propio;
  propio.repetir = repetir;
  niveles.push_back(propio);
  TNivelGrupoEqui e = NivelEquipoEqui();
  e.pie = QStringLiteral("Total Equipo");
  e.cifras = cifras.equipo;
  e.repetir = repetir;
  niveles.push_back(e);
  TNivelGrupoEqui c = NivelCombustibleEqui();
  c.pie = depositos ? QStringLiteral("Tota Combus.") : QStringLiteral("Total Combustible");
  c.cifras = cifras.combustible;
  c.repetir = repetir;
  niveles.push_back(c);
  return niveles;
}

// The levels of each kind, outer first; the company level only with the
// company option.
std::vector<TNivelGrupoEqui> NivelesGrupoEqui(TTipoInformeCombusEqui tipo, bool con_empresa) {
  using C = TCifraGrupoEqui;
  // Consumption needs the HORAS sum, so the full set goes to levels that show hours; the money set
  // below leaves both out.
  const std::vector<TCifraPieEqui> completa = {{"HORAS", C::Horas},     {"CANTIDAD", C::Cantidad},
                                               {"IMPORTE", C::Importe}, {"DESCUENTO", C::Descuento},
                                               {"TOTAL", C::Total},     {"CONS. x H.", C::Consumo}};
  const std::vector<TCifraPieEqui> dinero = {
      {"CANTIDAD", C::Cantidad}, {"IMPORTE", C::Importe}, {"DESCUENTO", C::Descuento}, {"TOTAL", C::Total}};
  TNivelGrupoEqui empresa = NivelCampoEqui("EMPRESA", [tipo](const RowView& v) {
    return tipo == TTipoInformeCombusEqui::Surtidores ? v.Text("EMPRESA") : "Empresa: " + v.Text("EMPRESA");
  });
  if (tipo != TTipoInformeCombusEqui::Depositos) {
    const bool pagos = tipo == TTipoInformeCombusEqui::FormasPago;
    // By position: company, own group, machine, fuel. The machine gets only the money figures,
    // while the own group and the fuel get the full set. The company shows TOTAL for payments and
    // IMPORTE for the other kinds.
    TCifrasNivelesEqui cifras{
        {pagos ? TCifraPieEqui{"TOTAL", C::Total} : TCifraPieEqui{"IMPORTE", C::Importe}},
        completa,
        dinero,
        completa};
    // Only the persons' report adds the mean price, and only at the fuel level.
    if (tipo == TTipoInformeCombusEqui::ReposPor) cifras.combustible.push_back({"PRECIO", C::PrecioMedio});
    return NivelesPropiosEqui(tipo, false, empresa, con_empresa, cifras,
                              tipo == TTipoInformeCombusEqui::Surtidores);
  }
  // The tanks' report breaks on the company whatever the company option:
  // the company's footer prints whenever its total is not 0, its heading
  // only with the option.
  std::vector<TNivelGrupoEqui> niveles;
  // Without a header function the printing routine suppresses the header band, while the group
  // itself remains so that its footer can print.
  if (!con_empresa) empresa.cabecera = nullptr;
  empresa.pie_total_empresa = true;
  niveles.push_back(empresa);
  TNivelGrupoEqui deposito =
      NivelCampoEqui("DEPOSITO", [](const RowView& v) { return "Depósito: " + v.Text("DEPOSITO"); });
  deposito.pie = QStringLiteral("Total Depósito");
  deposito.cifras = dinero;
  niveles.push_back(deposito);
  TNivelGrupoEqui c = NivelCombustibleEqui();
  // Here the machine is nested inside the fuel, so the column titles move down to the machine
  // level, next to the detail lines.
  c.titulos = false;
  c.pie = QStringLiteral("Total Combustible");
  c.cifras = {{"CANTIDAD", C::Cantidad},
              {"PRECIO", C::Precio},
              {"IMPORTE", C::Importe},
              {"DESCUENTO", C::Descuento},
              {"TOTAL", C::Total}};
  niveles.push_back(c);
  TNivelGrupoEqui e = NivelCampoEqui("MATRI_EQUI", [](const RowView& v) {
    return "Matrícula: " + v.Text("MATRI_EQUI") + "   Código: " + v.Text("COD_EQUI") +
           "   Equipo: " + v.Text("S_EQUIPO") + "   Marca: " + v.Text("MARCA_EQUI") +
           "   Modelo: " + v.Text("MODELO_EQUI");
  });
  e.titulos = true;
  e.pie = QStringLiteral("Total Vehículo");
  // PRECIO and % DESCUENTO are sums of the rows' values at this level: two rows at 1.20 and 1.30
  // show 2.50.
  e.cifras = {{"CANTIDAD", C::Cantidad}, {"PRECIO", C::Precio},       {"IMPORTE", C::Importe},
              {"% DESCUENTO", C::Tasa},  {"DESCUENTO", C::Descuento}, {"TOTAL", C::Total}};
  niveles.push_back(e);
  return niveles;
}

// The history's levels, outer first; the company level only with the
// company option.
std::vector<TNivelGrupoEqui> NivelesHistoGrupoEqui(TTipoInformeCombusEqui tipo, bool con_empresa) {
  using C = TCifraGrupoEqui;
  TNivelGrupoEqui empresa = NivelCampoEqui("EMPRESA", [](const RowView& v) { return v.Text("EMPRESA"); });
  // This kind has no group of its own: machine, then fuel, under the company if the option is on.
  // Both levels foot the same figures, with a mean price that appears only when there are hours.
  if (tipo == TTipoInformeCombusEqui::Combustible) {
    const std::vector<TCifraPieEqui> cifras = {{"HORAS", C::Horas},
                                               {"CANTIDAD", C::Cantidad},
                                               {"PRECIO", C::PrecioMedioConHoras},
                                               {"IMPORTE", C::Importe},
                                               {"CONS. x H.", C::Consumo}};
    std::vector<TNivelGrupoEqui> niveles;
    if (con_empresa) {
      empresa.pie = QStringLiteral("Totales Empresa");
      empresa.cifras = {{"CANTIDAD", C::Cantidad}, {"IMPORTE", C::Importe}};
      niveles.push_back(empresa);
    }
    TNivelGrupoEqui e = NivelEquipoEqui();
    e.repetir = true;
    e.pie = QStringLiteral("Totales Equipo");
    e.cifras = cifras;
    niveles.push_back(e);
    TNivelGrupoEqui c = NivelCombustibleEqui();
    c.pie = QStringLiteral("Totales Combustible");
    c.cifras = cifras;
    niveles.push_back(c);
    return niveles;
  }
  const bool depositos = PorDepositoOSurtidor(tipo);
  // The repeat flags are opposites: payments and persons repeat the company header and not the
  // inner ones, tanks and pumps the inner ones and not the company's.
  empresa.repetir = !depositos;
  return NivelesPropiosEqui(
      tipo, true, empresa, con_empresa,
      {{{"IMPORTE", C::Importe}},
       {{"HORAS", C::Horas}, {"CANTIDAD", C::Cantidad}, {"IMPORTE", C::Importe}, {"CONS. x H.", C::Consumo}},
       {{"CANTIDAD", C::Cantidad}, {"PRECIO", C::PrecioMedio}, {"IMPORTE", C::Importe}},
       {{"HORAS", C::Horas},
        {"CANTIDAD", C::Cantidad},
        {"PRECIO", C::PrecioMedio},
        {"IMPORTE", C::Importe},
        {"CONS. x H.", C::Consumo}}},
      depositos);
}

// The history rows in the groups' order, outer first, then by date.
QString OrdenHistoGrupoEqui(TTipoInformeCombusEqui tipo, bool con_empresa) {
  // The sort has to bring each group's rows together, since the report breaks where a key changes.
  // Totals are found by key and not by position, so a group split by a wrong order would print
  // twice, each time with its full total.
  QString orden = con_empresa ? QStringLiteral("Order By Empresa, ") : QStringLiteral("Order By ");
  switch (tipo) {
    case TTipoInformeCombusEqui::Combustible: orden += "Matri_Equi, Combustible"; break;
    case TTipoInformeCombusEqui::Depositos:
    // Both fields are needed because the group key is either one or the other: rows without a tank
    // share an empty Deposito and are then kept together by Surtidor.
    case TTipoInformeCombusEqui::Surtidores: orden += "Deposito, Surtidor, Matri_Equi, Combustible"; break;
    case TTipoInformeCombusEqui::ReposPor: orden += "Repos_Por, Matri_Equi, Combustible"; break;
    default: orden += "FormaPago, Matri_Equi, Combustible"; break;
  }
  return orden + ", Fecha, Codigo";
}

// A figure of the staged row; 0 when the table has no such field.
double CifraFilaEqui(TConsulta& q, const char* campo) {
  // The lookup tolerates a missing field so that one adding loop serves both tables; the history,
  // which has no discount or total, simply adds zeros.
  const engine::TField* f = q.q().FindField(campo);
  return f == nullptr ? 0 : calc::Numero(*f);
}

// The rows in the groups' order, outer first, then by date (the tanks'
// report by company whatever the company option).
QString OrdenGrupoEqui(TTipoInformeCombusEqui tipo, bool con_empresa) {
  // Must agree with the levels: the tanks' report has a company level even without the option, so
  // its rows need sorting by company first.
  const bool empresa = con_empresa || tipo == TTipoInformeCombusEqui::Depositos;
  QString orden = empresa ? QStringLiteral("Order By Empresa, ") : QStringLiteral("Order By ");
  switch (tipo) {
    case TTipoInformeCombusEqui::Depositos: orden += "Deposito, Combustible, Matri_Equi"; break;
    case TTipoInformeCombusEqui::Surtidores: orden += "Deposito, Surtidor, Matri_Equi, Combustible"; break;
    case TTipoInformeCombusEqui::ReposPor: orden += "Repos_Por, Matri_Equi, Combustible"; break;
    default: orden += "FormaPago, Matri_Equi, Combustible"; break;
  }
  return orden + ", Fecha, Codigo";
}

}  // namespace

// A marked kind from 0 to 4 wins and is cast directly, so those numbers must follow the order of
// the enum. Any other value leaves it to the criteria, where the first one set wins in this order:
// person, payment, tank, pump. With nothing marked, a tank and a payment both chosen give the
// payments report.
TTipoInformeCombusEqui TipoInformeCombusEqui(int marcado, int deposito, int surtidor, int forma_pago,
                                             int repostado_por) {
  if (marcado >= 0 && marcado <= 4) return static_cast<TTipoInformeCombusEqui>(marcado);
  if (repostado_por > 0) return TTipoInformeCombusEqui::ReposPor;
  if (forma_pago > 0) return TTipoInformeCombusEqui::FormasPago;
  if (deposito > 0) return TTipoInformeCombusEqui::Depositos;
  if (surtidor > 0) return TTipoInformeCombusEqui::Surtidores;
  return TTipoInformeCombusEqui::Combustible;
}

QString TituloHistoCombusEqui(TTipoInformeCombusEqui tipo) {
  switch (tipo) {
    case TTipoInformeCombusEqui::Combustible: return QStringLiteral("Consumo de Combustible de Equipos (Histórico)");
    case TTipoInformeCombusEqui::Depositos:
    case TTipoInformeCombusEqui::Surtidores: return QStringLiteral("Informe de Surtidores Equipos (Histórico)");
    default: return QStringLiteral("Pagos de Combustible Equipos (Histórico)");
  }
}

QString TituloInformeCombusEqui(TTipoInformeCombusEqui tipo) {
  switch (tipo) {
    case TTipoInformeCombusEqui::Depositos: return QStringLiteral("Informe de Depósitos");
    case TTipoInformeCombusEqui::Surtidores: return QStringLiteral("Informe de Surtidores");
    case TTipoInformeCombusEqui::ReposPor: return QStringLiteral("Listado de Repostajes");
    case TTipoInformeCombusEqui::FormasPago: return QStringLiteral("Pagos de Combustible");
    default: return QStringLiteral("Consumo de Combustible de Equipos");
  }
}

// Reads the staged table and does not fill it, so staging has to come first. Levels, columns and
// order must all be taken for the same kind and the same table.
platform::report::PreparedReport InformeGruposCombusEqui(const calc::CalcContext& ctx, TTipoInformeCombusEqui tipo,
                                                         bool historico) {
  const bool con_empresa = ctx.Config().Empre_Equi_Activa;
  // True only for the live tanks' report; it is what makes the footers leave non-positive sums
  // blank.
  const bool depositos = !historico && tipo == TTipoInformeCombusEqui::Depositos;
  const std::vector<TNivelGrupoEqui> niveles =
      historico ? NivelesHistoGrupoEqui(tipo, con_empresa) : NivelesGrupoEqui(tipo, con_empresa);
  const std::vector<TColumnaGrupoEqui> columnas = historico ? ColumnasHistoGrupoEqui(tipo) : ColumnasGrupoEqui(tipo);
  const std::string orden =
      (historico ? OrdenHistoGrupoEqui(tipo, con_empresa) : OrdenGrupoEqui(tipo, con_empresa)).toStdString();
  TConsulta q(ctx, TBase::Local,
              {historico ? "Select * Into Memory DbLisGruposEqui from LisHistoCombusEqui"
                         : "Select * Into Memory DbLisGruposEqui from LisCombusEqui",
               orden});
  q.Abrir();

  // The key of a row's group at each level: its own and its outer levels'.
  const auto claves = [niveles](const TLectorEqui& c) {
    // Each key contains the outer ones: company A, payment Cash, machine M1 give "A\n",
    // "A\nCash\n" and "A\nCash\nM1\n". The same machine under two payments therefore keeps
    // separate totals. The line break stops "AB" + "C" from matching "A" + "BC" and lets all
    // levels share one map.
    std::vector<QString> k;
    QString acumulada;
    for (const TNivelGrupoEqui& n : niveles) {
      acumulada += n.clave(c) + '\n';
      k.push_back(acumulada);
    }
    return k;
  };
  std::map<QString, TSumasGrupoEqui> sumas;
  // The totals are complete before any band is defined, because the footer closures below carry a
  // copy of the map as it stands after this loop.
  for (q.q().First(); !q.q().Eof(); q.q().Next()) {
    TSumasGrupoEqui l;
    l.horas = CifraFilaEqui(q, "HORAS_TRABAJO");
    l.cantidad = CifraFilaEqui(q, "CANTIDAD");
    l.precio = CifraFilaEqui(q, "PRECIO");
    l.importe = CifraFilaEqui(q, "IMPORTE");
    l.tasa = CifraFilaEqui(q, "TIPO_DESCUENTO");
    l.descuento = CifraFilaEqui(q, "DESCUENTO");
    l.total = CifraFilaEqui(q, "TOTAL");
    // Every row is added once per level, so with four levels it feeds four entries.
    for (const QString& k : claves([&q](const char* campo) { return calc::Texto(q.Campo(campo)); })) {
      TSumasGrupoEqui& s = sumas[k];
      s.horas += l.horas;
      s.cantidad += l.cantidad;
      s.precio += l.precio;
      s.importe += l.importe;
      s.tasa += l.tasa;
      s.descuento += l.descuento;
      s.total += l.total;
    }
  }
  const auto sumas_de = [sumas, claves](const RowView& v, size_t nivel) {
    // Rebuilds the key from the report row. It matches only while both readers give the same text
    // for a field; otherwise the footer would fall back to zeros.
    const auto it = sumas.find(claves([&v](const char* campo) { return v.Text(campo); })[nivel]);
    return it == sumas.end() ? TSumasGrupoEqui{} : it->second;
  };
  // Used only while the bands are being laid out, so it can refer to the columns without copying
  // them.
  const auto columna = [&columnas](const char* titulo) {
    for (const auto& c : columnas)
      if (QString::fromUtf8(c.titulo) == QString::fromUtf8(titulo)) return std::pair{c.x, c.ancho};
    return std::pair{0.0, 0.0};
  };
  // The footer label may take the room up to the second column: 45 for the tanks, 30 for the
  // pumps, 22 for the rest. Footer figures start from that column onwards.
  const double ancho_pie = columnas.size() > 1 ? columnas[1].x : 30;

  platform::binding::TDataSetRows filas(q.q());
  platform::report::Report r;
  r.title = historico ? TituloHistoCombusEqui(tipo) : TituloInformeCombusEqui(tipo);
  // The history's person report is the one portrait page.
  r.page.orientation = historico && tipo == TTipoInformeCombusEqui::ReposPor ? QPageLayout::Portrait
                                                                            : QPageLayout::Landscape;
  // The report receives a pointer to a local object reading from the local query, so it has to be
  // prepared before this function returns.
  r.SetSource(&filas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  platform::report::AddStandardPage(r, [ctx] { return kit::CabeceraInforme(ctx); });
  r.PageHeader().AddLabel({historico && tipo == TTipoInformeCombusEqui::ReposPor ? 30.0 : 90.0, 14, 150, 7}, r.title)
      .Bold();

  for (size_t i = 0; i < niveles.size(); ++i) {
    const TNivelGrupoEqui& n = niveles[i];
    const auto clave = n.clave;
    // The group breaks on the level's own key, not the accumulated one used for totals. Groups are
    // added outer first, following the list.
    platform::report::Group& g =
        r.AddGroup(n.nombre, [clave](const RowView& v) { return clave([&v](const char* c) { return v.Text(c); }); });
    g.repeat_header = n.repetir;
    if (n.cabecera) g.header.AddExpression({0, 0, 277, 6}, n.cabecera).Bold();
    g.header.height = 7;
    // Returning false keeps the band from printing, so the height given above takes no effect for
    // a level without header.
    if (!n.cabecera) g.header.before_print = [](platform::report::Band&, const RowView&) { return false; };
    if (n.titulos) {
      // The titles sit at 7, below the heading line, and take 5, which is why the band grows from
      // 7 to 13.
      for (const auto& c : columnas) g.header.AddLabel({c.x, 7, c.ancho, 5}, QString::fromUtf8(c.titulo)).Bold();
      g.header.height = 13;
    }
    if (n.pie_total_empresa) {
      g.footer.AddExpression({0, 0, 150, 6}, [sumas_de, i](const RowView& v) {
        return "Total Empresa:  " + CifraGrupoEqui(sumas_de(v, i).total);
      }).Bold();
      // Compares with 0 rather than testing for a positive value, so a company with a negative
      // total still gets its footer.
      g.footer.before_print = [sumas_de, i](platform::report::Band&, const RowView& v) {
        return sumas_de(v, i).total != 0;
      };
    } else {
      g.footer.AddLabel({0, 0, ancho_pie, 6}, n.pie).Bold();
      for (const TCifraPieEqui& f : n.cifras) {
        const auto [x, ancho] = columna(f.columna);
        g.footer
            .AddExpression({x, 0, ancho, 6},
                           [sumas_de, i, cifra = f.cifra, depositos](const RowView& v) {
                             return TextoCifraEqui(sumas_de(v, i), cifra, depositos);
                           })
            .Bold();
      }
    }
    g.footer.height = 8;
  }

  platform::report::Band& d = r.Detail();
  for (const auto& c : columnas) d.AddExpression({c.x, 0, c.ancho, 5}, c.texto);
  d.height = 5;
  if (historico) return r.Prepare();  // the history keeps no notes
  // The notes are a child of the detail band and go with each row. For kinds other than the pumps
  // it is dropped when NOTAS is empty, so rows without notes leave no gap.
  platform::report::Band& notas = d.Child();
  notas.AddExpression({20, 0, 257, 5}, [](const RowView& v) { return "Notas: " + v.Text("NOTAS"); });
  notas.height = 5;
  // The pumps' report prints the notes line after every row.
  if (tipo != TTipoInformeCombusEqui::Surtidores)
    notas.before_print = [](platform::report::Band&, const RowView& v) { return !v.Text("NOTAS").isEmpty(); };
  return r.Prepare();
}

}  // namespace equipfuel
