/*
 * Builds what a fuel grid shows for one of a vehicle's three fuel slots: the tab captions, the
 * column titles and the rows as display text. One column list, chosen by screen and slot, feeds
 * both the titles and the row texts, so a heading and the cells under it cannot drift apart. Field
 * names are kept without the slot digit, which is appended when a row is read. The data is read
 * into memory tables and nothing is written back.
 */
#include "app/routes/pestanas_combus_ruta.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "common/controles_fecha.h"

namespace routes {
namespace {

// What a column shows: a date, a number with its decimals, or a text.
enum class TClaseColumnaCombus { Fecha, Numero, Texto };

// One grid column: the field it reads, its heading and how the value becomes text. decimales
// matters only for numbers; dates and texts carry 0.
struct TColumnaCombus {
  const char* campo;  // without the slot's digit: "KM_ANTERIOR", "RECORRIDO_"
  const char* titulo;
  TClaseColumnaCombus clase;
  int decimales;
};

using C = TClaseColumnaCombus;

// The position in this list is the column's place in the grid, so titles and rows must both come
// from here. Inserting, removing or moving an entry shifts the columns after it, and with them
// what a layout saved by column place refers to.
std::vector<TColumnaCombus> ColumnasCombus(TRejillaCombus rejilla, int slot) {
  const bool historico = rejilla == TRejillaCombus::Historico;
  const bool editor = rejilla == TRejillaCombus::Editor;
  // The titles as each screen spells them.
  const char* tipo_descuento = editor ? (slot == 1 ? "% Descuento" : "%Descuento")
                               : historico && slot == 3 ? "Tipo Descuento"
                                                        : "%Descuento";
  const char* consumo = historico && slot == 1 ? "Consumo X100 Km" : "Consumo X 100 Km";
  std::vector<TColumnaCombus> c = {
      {"FECHA", "Fecha", C::Fecha, 0},
      {"KM_ANTERIOR", editor ? "Km. Anterior" : "KM. Anterior", C::Numero, 0},
      {"KM_ACTUAL", editor ? "Km. Actual" : "KM. Actual", C::Numero, 0},
      {"RECORRIDO_", "Recorrido", C::Numero, 0},
      {"CANTIDAD", historico ? "Cantidad" : "Repostado", C::Numero, 2},
      {"PRECIO", "Precio", C::Numero, 3},
      {"IMPORTE", "Importe", C::Numero, 2},
      {"TIPO_DESCUENTO_", tipo_descuento, C::Numero, 2},
      {"DESCUENTO_", "Descuento", C::Numero, 2},
      {"TOTAL_", "Total", C::Numero, 2},
      {"CONSUMO_MEDIO_", consumo, C::Numero, 2},
      {"S_COMBUS_PROPIO", editor ? "Combus Propio" : "Combus. Propio", C::Texto, 0},
      {"S_DEPOSITO", "Depósito", C::Texto, 0}};
  // The history grid lacks this column, so its last two stand one place further left: 14th and
  // 15th instead of 15th and 16th.
  if (!historico) c.push_back({"S_SURTIDOR", "Surtidor", C::Texto, 0});
  const TColumnaCombus repostado{"S_REPOS_POR", editor ? "Repostado por..." : "Repostado Por...", C::Texto, 0};
  const TColumnaCombus forma_pago{"S_FORMA_PAGO", "Forma de Pago", C::Texto, 0};
  // The page and the sheet editor keep one saved layout per fuel grid
  // ("GridCombusRuta<n>", by column place): their columns stand in one order.
  c.push_back(repostado);
  c.push_back(forma_pago);
  return c;
}

// Clamps into 1 to 3: 0 gives 1 and 7 gives 3. Only the titles use it, so a grid gets headings for
// any slot number, while FilasCombusSlot returns no rows for one out of range.
int SlotValido(int slot) { return slot < 1 ? 1 : slot > 3 ? 3 : slot; }

}  // namespace

std::array<TPestanaCombus, 3> PestanasCombusRuta(const calc::CalcContext& ctx, int vehiculo, bool historico) {
  std::array<TPestanaCombus, 3> pestanas;
  // Without a vehicle the three tabs come back hidden and untitled, and no query runs.
  if (vehiculo <= 0) return pestanas;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select Combustible, Cod_Combus, Orden_Combus, Combus_Propio Into Memory "
                                 "DbPestanasCombus from ") +
                         (historico ? "HistoCombusUsaVehi" : "CombusVehi"),
                     "Where Matricula = :v", "Order By Orden_Combus"});
  q.Param("v").SetAsInteger(vehiculo);
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const int orden = calc::Entero(q.Campo("ORDEN_COMBUS"));
    // Order n fills array place n - 1, so any other order would fall outside the three tabs.
    // Should two rows share an order, the one read last stays.
    if (orden < 1 || orden > 3) continue;
    TPestanaCombus& p = pestanas[static_cast<std::size_t>(orden - 1)];
    p.visible = true;
    p.titulo = calc::Texto(q.Campo("COMBUSTIBLE")).left(20);
    p.cod_combus = calc::Entero(q.Campo("COD_COMBUS"));
    p.propio = q.Campo("COMBUS_PROPIO").AsBoolean();
  }
  return pestanas;
}

QStringList TitulosCombusSlot(TRejillaCombus rejilla, int slot) {
  QStringList titulos;
  for (const TColumnaCombus& c : ColumnasCombus(rejilla, SlotValido(slot))) titulos << QString::fromUtf8(c.titulo);
  return titulos;
}

std::vector<TFilaRuta> FilasCombusSlot(const calc::CalcContext& ctx, int ruta, int slot, TRejillaCombus rejilla) {
  std::vector<TFilaRuta> filas;
  if (ruta <= 0 || slot < 1 || slot > 3) return filas;
  const std::string n = std::to_string(slot);
  const bool historico = rejilla == TRejillaCombus::Historico;
  // For slot 2 this asks for Orden_Combus2 = 2 and sorts by Fecha2; Codigo settles equal dates, so
  // the order stays the same between readings.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select * Into Memory DbCombusSlot from ") +
                         (historico ? "HistoCombusRuta" : "CombusRuta"),
                     "Where Cod_Ruta = :r and Orden_Combus" + n + " = :n", "Order By Fecha" + n + ", Codigo"});
  q.Param("r").SetAsInteger(ruta);
  q.Param("n").SetAsInteger(slot);
  const std::vector<TColumnaCombus> columnas = ColumnasCombus(rejilla, slot);
  engine::TEngineQuery& r = q.Abrir();
  for (r.First(); !r.Eof(); r.Next()) {
    QStringList textos;
    for (const TColumnaCombus& c : columnas) {
      // The slot digit completes the name: with slot 2, KM_ANTERIOR reads KM_ANTERIOR2 and TOTAL_
      // reads TOTAL_2.
      const engine::TField& f = r.FieldByName(c.campo + n);
      switch (c.clase) {
        case C::Fecha:
          textos << common::TextoFecha(calc::Fecha(f));
          break;
        case C::Numero:
          // A null shows as an empty cell, so a missing figure can be told from a stored zero.
          textos << (f.IsNull() ? QString() : common::FormatearNumero(calc::Numero(f), c.decimales));
          break;
        case C::Texto:
          textos << calc::Texto(f);
          break;
      }
    }
    filas.push_back({calc::Entero(r.FieldByName("CODIGO")), textos});
  }
  return filas;
}

}  // namespace routes
