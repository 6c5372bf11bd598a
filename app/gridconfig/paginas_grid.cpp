// The pages of the column chooser, transcribed as data: tab sheet, group
// caption, grid name, and the boxes in the order they stand (caption ->
// column key where they differ).
//
// Boxes that matched no column of their grid serve the column they were
// meant for: on the breakdowns page "Entrada" and "Salida" write the
// list's "Fecha Entrada" and "Fecha Salida"; on the maintenance history
// "Importe" writes "Importe Total"; on the fuel-issue pages "Tipo de
// Vehículo" writes "Tipo"; the parts-issue pages have one box per plate
// column ("Matrícula Vehi.", "Matrícula Equi."). Boxes that served no
// column are left out (the maintenance history's "Empresa" and
// "Matrícula", six of the equipment breakdown history's), and so are the
// tools and equipment-interval pages, which no list asks for. "Grupo
// Avería" on the breakdowns page stays hidden: the list has no such column.
//
// Each group below: tab sheet, caption, grid, and its boxes separated by
// '|', "caption=key" where the key differs and a leading '!' for a box kept
// hidden; then, where there is one, a numbered series and the group's
// component name. A sheet named again adds a group to its page. Box lists
// that several pages share are named once.
#include "app/gridconfig/paginas_grid.h"

#include <QStringList>

namespace app::gridconfig {

namespace {

// Pages numbered one to three (a tab per fuel line) are one entry: its
// sheet and grid names take the number at their end.
struct TSerie {
  // First number of the series, inclusive. It is read only when hasta is not zero, so a single
  // page can leave it at 0.
  int desde = 0;
  int hasta = 0;  // 0: a single page, named as written
};

// One row of the table below, still in raw form: the pointers refer to string literals, which lets
// the table be constexpr, and AnadirGrupo turns them into QString. The rows are filled by
// position, so changing the order of the fields means changing the rows too.
struct TFuenteGrupo {
  const char16_t* hoja;
  const char16_t* titulo;
  const char16_t* rejilla;
  const char16_t* casillas;
  // Comes before the component name, so a row that gives a name but no series has to write {}
  // here, as both rows of TsPedidos do.
  TSerie serie = {};
  const char16_t* nombre = u"";  // the group box's component name, where the page gives one
};

// Shared by TsMatriVehi, TsManttoPdteVehi and TsHistoMatri. A box added or renamed here changes on
// the three pages at once, so a column that only one of their grids has needs a list of its own.
constexpr char16_t kVehiculos[] = u"Matrícula|Código|Tipo Vehículo|Empresa";
// Serves six pages: the three tabs of TsCombusVehi and the three of the fuel history. The literals
// are joined by the compiler, so a piece that ends with a complete box must also carry its '|', or
// that box would merge with the first one of the next piece.
constexpr char16_t kCombusVehi[] = u"Combustible|Fecha|Km. Anterior|Km. Actual|Recorrido|Repostado|Precio|"
    u"Importe|Consumo X 100 Km|H. Anterior|H. Actual|Horas Trabajo|Consumo X Hora|Combus Propio|Depósito|"
    u"Surtidor|Forma de Pago|Repostado por...";
// Shared by TsRutas and TsHistoRutas.
constexpr char16_t kRutas[] = u"Expediente|Conductor|Servicio|Salida|Hora Sale|Llegada|Hora Llega|Remolque|"
    u"Recorrido|Horas|Ingresos|Gastos";
// Several captions differ from their key only in a capital letter ("Horas trabajo" and "Horas
// Trabajo"). The key has to be written out even so, because a box without '=' uses its caption
// unchanged as the key. Used by TsHorasManttoVehi, TsHorasRepRuedas and TsHorManttoEqui; the other
// labour pages have different captions or keys and spell out their own lists.
constexpr char16_t kManoObra[] = u"Fecha|Operario|Horas trabajo=Horas Trabajo|Precio hora=Precio Hora|"
    u"Importe|Tipo descuento=% Dcto.|Descuento|Base imponible=Base Imponible|Tipo impuesto=% Aplicado|"
    u"Impuestos|Total";
// Shared by TsHistoSaleCombus and TsSaleCombus.
constexpr char16_t kSalidaCombus[] = u"Depósito|Fecha|Cantidad|Precio|Importe|Matrícula|Código|"
    u"Tipo de Vehículo=Tipo|Marca|Modelo";
// Leads to the same keys as kHistoCombusEqui. The two lists stay apart because the own-fuel box
// has an accent in its caption here, while its key has none.
constexpr char16_t kCombusEqui[] = u"Fecha|Horas Ant.|Horas Act.|Horas Trabajo|Cantidad|Precio|Importe|"
    u"Consumo X Hora|Combus. Própio=Combus. Propio|Depósito|Surtidor|Forma de pago=Forma de Pago|"
    u"Repostado Por...";
// The history counterpart of kCombusEqui. Its own-fuel caption already equals the key, so that box
// needs no '='.
constexpr char16_t kHistoCombusEqui[] = u"Fecha|Horas Ant.|Horas Act.|Horas Trabajo|Cantidad|Precio|"
    u"Importe|Consumo X Hora|Combus. Propio|Depósito|Surtidor|Forma de pago=Forma de Pago|Repostado Por...";
// The boxes of kCombusVehi without the fuel name and the four that deal with hours: 13 instead of
// 18.
constexpr char16_t kCombusRuta[] = u"Fecha|Km. Anterior|Km. Actual|Recorrido|Repostado|Precio|Importe|"
    u"Consumo X 100 Km|Combus Propio|Depósito|Surtidor|Forma de Pago|Repostado por...";
// Shared by TsAccidentes and TsHistoAcciVehi.
constexpr char16_t kAccidentes[] = u"Fecha|Conductor|Kilómetros|Horas|Comunicado|Factura|Taller|Entrada|"
    u"Salida|Días Taller|Mano de Obra|Materiales|Rep. Externa|Total";
// Shared by TsSaleRep and TsHistoSaleRep.
constexpr char16_t kSalidaRep[] = u"Fecha|Matrícula Vehi.|Matrícula Equi.|Familia|Referencia|Artículo|"
    u"Cantidad|Marca|Modelo|Tipo|Medida|Proveedor";
// Shared by the materials pages of vehicle maintenance, breakdowns, wheels and accidents. The
// equipment materials pages use other keys, such as "% Descto." for "% Dcto.", and so cannot take
// this list.
constexpr char16_t kMateriales[] = u"Fecha|Referencia|Material|Tipo|Medida|Cantidad|Precio|Importe|% Dcto.|"
    u"Descuento|Base Imponible|% Aplicado|Impuestos|Total|Proveedor";
// Shared by TsRepExtAverVehi and TsRepExtAcciVehi. TsRepExtAverEqui has similar boxes but
// abbreviates several keys in another way ("% Descto M.O." for "% Dcto. M.O."), so it keeps its
// own list.
constexpr char16_t kTrabajosExternos[] = u"Entrada|Salida|Taller|Horas|Precio Hora|Importe M.O.|"
    u"% Dcto. M.O.|Descto. M.O.|Base Impo. M.O.|% Aplicado M.O.|Impuestos M.O.|Total M.O.|Importe Mat.|"
    u"% Dcto. Mat.|Descto. Mat.|Base Impo. Mat.|% Aplicado Mat.|Impuestos Mat.|Total Mat.|Total Reparacion";

// The order of the rows is the order of the pages. Rows of one sheet must stand next to each
// other, as the two of TsPedidos do, because AnadirGrupo compares a row only with the last page
// added. TsCombusVehi appears twice without clashing: the first row keeps the bare name, the later
// one with {2, 3} becomes TsCombusVehi2 and TsCombusVehi3. The blanks around the captions are part
// of the data and are kept.
constexpr TFuenteGrupo kGrupos[] = {
    {u"TsMatriculas", u" Matrículas ", u"GridVehi", u"Empresa|Código|Matrícula|Tipo Vehículo|Marca|"
     u"Modelo|Kilómetros|Horas|Localización"},
    {u"TsManttoVehi", u" Mantenimiento  ", u"GridManttoVehi", u"Parte Nº|Fecha|Kilómetros|Horas|"
     u"Total|Factura|Taller"},
    {u"TsAveriasVehi", u" Averías  ", u"GridAverias", u"Nº Pedido|Estado=E|Entrada=Fecha Entrada|"
     u"Taller|Salida=Fecha Salida|!Grupo Avería|Kilómetros|Horas|Días Taller|Factura|Mano de Obra|"
     u"Materiales|Rep. Externa|Total"},
    {u"TsMatriVehi", u" Vehículos  ", u"GridMatri", kVehiculos},
    {u"TsRuedas", u" Ruedas  ", u"GridNeu", u"Fecha|Cantidad|Kilómetros|Km. Uso|Horas|Horas Uso|"
     u"Factura|Taller"},
    {u"TsCombusVehi", u" Combustible  ", u"GridCombus", kCombusVehi},
    {u"TsRutas", u" Rutas  ", u"GridRutas", kRutas},
    {u"TsStockRepu", u" Stock de Repuestos  ", u"GridStockRep", u"Revisado|Fecha|Referencia|Artículo|"
     u"Cantidad|Marca|Modelo|Tipo|Medida Artículo|Medida Rueda|Proveedor"},
    {u"TsPedidos", u"Pedidos ", u"GridPedidos", u"Estado|Pedido|Fecha|Referencia|Denominación|Operario|"
     u"Proveedor", {}, u"GbPedidos"},
    {u"TsPedidos", u" Materiales  ", u"GridMatPed", u"Familia|Artículo|Referencia|Tipo|Medida|Proveedor", {},
     u"GbMaterialPed"},
    {u"TsHorasManttoVehi", u" Mano de Obra ", u"GridHorasManttoVehi", kManoObra},
    {u"TsHorasAverVehi", u" Mano de Obra ", u"GridHorasRepAverVehi", u"Fecha|Operario|"
     u"Horas trabajo=Horas Trabajo|Precio hora=Precio Hora|Importe|% Dcto.|Descuento|"
     u"Base imponible=Base Imponible|% Aplicado|Impuestos|Total"},
    {u"TsHistoManttoVehi", u" Hisotórico de mantto ", u"GridHistoMantto", u"Fecha|Kilómetros|Horas|"
     u"Importe=Importe Total|Factura|Taller"},
    {u"TsHistoAverVehi", u" Histórico de averías  ", u"GridHistoAverias", u"Nº Pedido|Estado=E|"
     u"Entrada|Taller|Salida|Kilómetros|Horas|Días Taller|Factura|Mano de Obra|Materiales|Rep. Externa|"
     u"Total"},
    {u"TsHorasRepRuedas", u" Mano de Obra ", u"GridHorasRepRuedas", kManoObra},
    {u"TsHistoNeu", u" Histórico de Ruedas  ", u"GridHistoRuedas", u"Fecha|Cantidad|"
     u"Km. Sustitución=Kilómetros|Km. Uso|Horas Sustitución=Horas|Horas Uso|Taller|Factura"},
    {u"TsManttoPdteVehi", u" Campos ", u"GridManttoPendiente", kVehiculos},
    {u"TsHistoSaleCombus", u" Histórico Salida Combustible  ", u"GridHistoSaleCombus", kSalidaCombus},
    {u"TsSaleCombus", u" Salida Combustible  ", u"GridSaleCombus", kSalidaCombus},
    {u"TsCombusVehi", u" Combustible  ", u"GridCombus", kCombusVehi, {2, 3}},
    {u"TsHistoCombusV1", u" Combustible  ", u"GridHistoCombus1", kCombusVehi},
    {u"TsHistoCombusV", u" Historico Combustible  ", u"GridHistoCombus", kCombusVehi, {2, 3}},
    {u"TsEquipos", u" Equipos  ", u"GridEquipos", u"Empresa|Matrícula Vehi.|Matrícula Equi.|Código|"
     u"Equipo|Marca|Modelo|Fecha Alta|Horas|Localización"},
    {u"TsEquiMantto", u" Equipos  ", u"GridEqui", u"Matrícula Equipo|Código Equipo|Equipo|"
     u"Horas Trabajo|Matrícula Vehículo"},
    {u"TsManttoEqui", u" Mantenimiento  ", u"GridManttoEqui", u"Fecha|Horas|Total|Taller|Factura"},
    {u"TsHorManttoEqui", u" Mano de Obra ", u"GridHorManttoEqui", kManoObra},
    {u"TsMatManttoEqui", u" Materiales ", u"GridMatManttoEqui", u"Fecha|Materiales|Tipo|Medida|"
     u"Cantidad|Precio|Importe|% Descto.|Descuento|Base imponible=Base Imponible|% Impuestos|Impuestos|"
     u"Total|Proveedor"},
    {u"TsHistoMttoEqui", u" Histo Mantto. Equi. ", u"GridHistoManttoEqui", u"Fecha|Horas|Taller|"
     u"Factura"},
    {u"TsAveriasEqui", u" Averías  ", u"GridAveriasEqui", u"Estado|Entrada|Taller|Salida|Horas|"
     u"Mano de Obra|Materiales|Rep. Externa|Total|Grupo Averías|Servicio|Factura"},
    {u"TsHorAverEqui", u" Mano de Obra ", u"GridHorAverEqui", u"Fecha|Operario|"
     u"Horas trabajo=Horas Trabajo|Precio hora=Precio Hora|Importe|Tipo descuento=% Descto.|Descuento|"
     u"Base imponible=Base Imponible|Tipo impuesto=% Aplicado|Impuestos|Total"},
    {u"TsRepuAverEqui", u" Materiales ", u"GridRepuAverEqui", u"Fecha|Materiales|Tipo|Medida|"
     u"Cantidad|Precio|Importe|% Descto.|Descuento|Base imponible=Base Imponible|% Aplicado|Impuestos|"
     u"Total|Proveedor"},
    {u"TsHistoAverEqui", u" Histórico Averías  ", u"GridHistoAveriasEqui", u"Entrada|Horas|Salida|"
     u"Taller|Factura"},
    {u"TsCombusEqui", u" Combustible  ", u"GridCombusEqui", kCombusEqui, {1, 3}},
    {u"TsHistoCombusE", u" Combustible  ", u"GridHistoCombusEqui", kHistoCombusEqui, {1, 3}},
    {u"TsControlEqui", u" Controles de Equipos  ", u"GridControlesEqui", u"Empresa que presta el servicio|"
     u"Control|Renovación|Caducidad|Para Caducar o Caducado"},
    {u"TsHistoRutas", u" Historico Rutas  ", u"GridHistoRutas", kRutas},
    {u"TsCombusRuta", u" Combustible Ruta ", u"GridCombusRuta", kCombusRuta, {1, 3}},
    {u"TsHistoMatri", u" Histórico Vehículos  ", u"GridHistoMatri", kVehiculos},
    {u"TsArtiRep", u" Repuestos ", u"GridArtiRep", u"Referencia|Artículo|Cantidad|Marca|Modelo|Tipo|"
     u"Medida|Proveedor"},
    {u"TsIntervMtto", u" Intervalos Mtto  ", u"GridIntervalosMtto", u"Tarea|Kilómetros|Meses|Días|"
     u"Horas"},
    {u"TsAccidentes", u" Accidentes  ", u"GridAccidentesVehi", kAccidentes},
    {u"TsEntradaRep", u" Entrada de Repuestos  ", u"GridEntradaRep", u"Albarán|Fecha|Familia|"
     u"Referencia|Artículo|Cantidad|Marca|Modelo|Tipo|Medida|Proveedor"},
    {u"TsHistoEntraRep", u" Histo Entra Repuestos  ", u"GridHistoEntradaRep", u"Fecha|Referencia|"
     u"Artículo|Cantidad|Marca|Modelo|Tipo|Medida|Proveedor"},
    {u"TsStockMinRep", u" Stock Mínimo  ", u"GridStockMinRep", u"Familia|Referencia|Artículo|Marca|"
     u"Modelo|Tipo|Medida|Proveedor"},
    {u"TsSaleRep", u" Salida de Repuestos  ", u"GridSalidaRep", kSalidaRep},
    {u"TsHistoSaleRep", u" Histo Salida de Repu.  ", u"GridHistoSalidaRep", kSalidaRep},
    {u"TsRepuMatri", u" Repuestos Vehículo  ", u"GridRepuMatri", u"Referencia|Artículo|Marca|Modelo|"
     u"Tipo|Medida|Proveedor"},
    {u"TsEmpresas", u" Empresas ", u"GridEmpresas", u"Empresa|CIF/NIF=C.I.F / N.I.F|Dirección|"
     u"Población|Provincia|Código Postal=Cod. Postal|Contacto=Persona de Contacto|Teléfono 1|Teléfono 2|"
     u"Fax|Movil|E-Mail"},
    {u"TsEmpreServ", u" Empresas ", u"GridEmpreServ", u"Empresa|Dirección|Población|Provincia|"
     u"Código Postal=Cod. Postal|Contacto=Persona de Contacto|Teléfono 1|Teléfono 2|Fax|Movil|E-Mail"},
    {u"TsPropietarios", u" Propietarios ", u"GridPropietarios", u"Propietario|C.I.F / N.I.F|"
     u"Pasaporte|Permiso Residencia|Teléfono|Movil|Dirección|Cod. Postal|Población|Provincia|E-Mail"},
    {u"TsRepExtAverEqui", u" Trabajos Externos ", u"GridTrabExtEqui", u"Entrada|Salida|Taller|Horas|"
     u"Precio Hora|Importe M.O.|% Descto M.O.|Descuento M.O.|Base Impo. M.O.|% Aplicado M.O.|"
     u"Impuestos M.O.|Total M.O.|Importe Mat.|% Dscto. Mat.|Descto. Mat.|Base Impo. Mat.|% Aplicado Mat.|"
     u"Impuestos Mat.|Total Mat.|Total Rep. Externa"},
    {u"TsHistoAcciVehi", u" Histórico de Accidentes  ", u"GridHistoAcciVehi", kAccidentes},
    {u"TsPersonal", u" Personal ", u"GridPersonal", u"Empresa|Situación|Nombre|NIF|P. Residencia|"
     u"Pasaporte|Permisos de Conducir|Caducidad|Validez|Domicilio|Población|Provincia|Cod. Postal|"
     u"Teléfono|Movil"},
    {u"TsHorasAcciVehi", u" Mano de Obra ", u"GridHorasRepAcciVehi", u"Fecha|Operario|Horas Trabajo|"
     u"Precio hora=Precio Hora|Importe|% Dcto.|Descuento|Base imponible=Base Imponible|% Aplicado|"
     u"Impuestos|Total"},
    {u"TsRepuManttoVehi", u" Materiales ", u"GridRepuManttoVehi", kMateriales},
    {u"TsRepuAverVehi", u" Materiales ", u"GridRepuAverVehi", kMateriales},
    {u"TsRepExtAverVehi", u" Trabajos Externos ", u"GridRepExtAverVehi", kTrabajosExternos},
    {u"TsRepuRuedasVehi", u" Materiales ", u"GridRepuRuedas", kMateriales},
    {u"TsItinerarioRuta", u" Materiales ", u"GridItinerariosRuta", u"Expediente|Cliente|Ruta|"
     u"Itinerario|Km. Inicio|Km. Fin|Recorrido|Precio|% Aplicado|Impuestos|Total"},
    {u"TsGastoRuta", u" Materiales ", u"GridGastosRuta", u"Fecha|Gasto|Cantidad|Precio|"
     u"Base Imponible|% Aplicado|Impuestos|Total|Factura"},
    {u"TsRepuAcciVehi", u" Materiales ", u"GridRepuAcciVehi", kMateriales},
    {u"TsRepExtAcciVehi", u" Trabajos Externos ", u"GridRepExtAcciVehi", kTrabajosExternos},
};

// Turns a box list into boxes, keeping their order. "Estado=E" gives the caption "Estado" with the
// key "E"; "!Grupo Avería" gives a hidden box whose caption and key are both "Grupo Avería".
std::vector<TCasilla> Casillas(const char16_t* texto) {
  std::vector<TCasilla> casillas;
  // Each piece is taken by value because the '!' is cut from it below. Empty pieces are not
  // skipped by split, so a doubled or trailing '|' in a list would produce a box with no caption
  // and no key.
  for (QString c : QString::fromUtf16(texto).split(u'|')) {
    const bool oculta = c.startsWith(u'!');
    // The mark is removed before the '=' is looked for, so it never reaches the caption or the
    // key, and a hidden box may have a key of its own as well.
    if (oculta) c.remove(0, 1);
    // The first '=' separates caption and key; a later one would stay inside the key.
    const qsizetype igual = c.indexOf(u'=');
    if (igual < 0) {
      // Without '=' the caption doubles as the column key.
      casillas.push_back({c, c, oculta});
    } else {
      casillas.push_back({c.left(igual), c.mid(igual + 1), oculta});
    }
  }
  return casillas;
}

// Adds one group, opening a new page when the sheet name changes. The number goes on the sheet and
// the grid but not on the caption or the component name: TsCombusVehi with "2" becomes sheet
// TsCombusVehi2 with grid GridCombus2, still captioned " Combustible  ".
void AnadirGrupo(std::vector<TPaginaGrid>& paginas, const TFuenteGrupo& g, const QString& numero) {
  const QString hoja = QString::fromUtf16(g.hoja) + numero;
  // Only the last page is compared. A sheet that came back after another one would open a second
  // page with the same name, and BuscarPagina would find just the first.
  if (paginas.empty() || paginas.back().Hoja != hoja) paginas.push_back({hoja, {}});
  paginas.back().Grupos.push_back({QString::fromUtf16(g.nombre), QString::fromUtf16(g.titulo),
                                   QString::fromUtf16(g.rejilla) + numero, Casillas(g.casillas)});
}

// Expands the table into the final pages, one pass in table order. A row with a series is repeated
// for each of its numbers, so its pages end up side by side.
std::vector<TPaginaGrid> Paginas() {
  std::vector<TPaginaGrid> paginas;
  for (const TFuenteGrupo& g : kGrupos) {
    // An empty number leaves the sheet and grid names exactly as written in the row.
    if (g.serie.hasta == 0) {
      AnadirGrupo(paginas, g, QString());
      continue;
    }
    // Both ends are included: {1, 3} gives three pages and {2, 3} gives two. The series that start
    // at 2 follow a row whose first tab does not fit the pattern, either in its name (TsCombusVehi
    // has no number) or in its caption (TsHistoCombusV1).
    for (int n = g.serie.desde; n <= g.serie.hasta; ++n) AnadirGrupo(paginas, g, QString::number(n));
  }
  return paginas;
}

}  // namespace

// Counts the boxes of all the groups, hidden ones included: the orders page gives 7 + 6 = 13, and
// the breakdowns page gives 14 although one of its boxes is not shown.
int TPaginaGrid::TotalCasillas() const {
  int total = 0;
  for (const TGrupoCasillas& g : Grupos) total += static_cast<int>(g.Casillas.size());
  return total;
}

// The pages are built on the first call and do not change afterwards. Callers may therefore keep
// pointers to them, as TSeleccion does, for as long as the program runs.
const std::vector<TPaginaGrid>& PaginasGrid() {
  static const std::vector<TPaginaGrid> paginas = Paginas();
  return paginas;
}

// Linear search for the exact name, capitals and number included: "TsCombusEqui" finds nothing,
// since that sheet exists only as TsCombusEqui1 to TsCombusEqui3. The page still belongs to the
// static list, so the caller must not delete it.
const TPaginaGrid* BuscarPagina(const QString& hoja) {
  for (const TPaginaGrid& pagina : PaginasGrid())
    if (pagina.Hoja == hoja) return &pagina;
  return nullptr;
}

}  // namespace app::gridconfig
