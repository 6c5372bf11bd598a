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
#include "app/gridconfig/paginas_grid.h"

namespace app::gridconfig {

namespace {

using namespace Qt::StringLiterals;

TCasilla C(const QString& titulo) { return {titulo, titulo}; }

}  // namespace

int TPaginaGrid::TotalCasillas() const {
  int total = 0;
  for (const TGrupoCasillas& g : Grupos) total += static_cast<int>(g.Casillas.size());
  return total;
}

const std::vector<TPaginaGrid>& PaginasGrid() {
  static const std::vector<TPaginaGrid> paginas = {
      {u"TsMatriculas"_s,
       {
      {u""_s, u" Matrículas "_s, u"GridVehi"_s,
         {
          C(u"Empresa"_s), C(u"Código"_s), C(u"Matrícula"_s), C(u"Tipo Vehículo"_s), C(u"Marca"_s), C(u"Modelo"_s),
          C(u"Kilómetros"_s), C(u"Horas"_s), C(u"Localización"_s)
         }}
       }},
      {u"TsManttoVehi"_s,
       {
      {u""_s, u" Mantenimiento  "_s, u"GridManttoVehi"_s,
         {
          C(u"Parte Nº"_s), C(u"Fecha"_s), C(u"Kilómetros"_s), C(u"Horas"_s), C(u"Total"_s), C(u"Factura"_s),
          C(u"Taller"_s)
         }}
       }},
      {u"TsAveriasVehi"_s,
       {
      {u""_s, u" Averías  "_s, u"GridAverias"_s,
         {
          C(u"Nº Pedido"_s), {u"Estado"_s, u"E"_s}, {u"Entrada"_s, u"Fecha Entrada"_s}, C(u"Taller"_s),
          {u"Salida"_s, u"Fecha Salida"_s}, {u"Grupo Avería"_s, u"Grupo Avería"_s, true}, C(u"Kilómetros"_s),
          C(u"Horas"_s), C(u"Días Taller"_s), C(u"Factura"_s), C(u"Mano de Obra"_s), C(u"Materiales"_s),
          C(u"Rep. Externa"_s), C(u"Total"_s)
         }}
       }},
      {u"TsMatriVehi"_s,
       {
      {u""_s, u" Vehículos  "_s, u"GridMatri"_s,
         {
          C(u"Matrícula"_s), C(u"Código"_s), C(u"Tipo Vehículo"_s), C(u"Empresa"_s)
         }}
       }},
      {u"TsRuedas"_s,
       {
      {u""_s, u" Ruedas  "_s, u"GridNeu"_s,
         {
          C(u"Fecha"_s), C(u"Cantidad"_s), C(u"Kilómetros"_s), C(u"Km. Uso"_s), C(u"Horas"_s), C(u"Horas Uso"_s),
          C(u"Factura"_s), C(u"Taller"_s)
         }}
       }},
      {u"TsCombusVehi"_s,
       {
      {u""_s, u" Combustible  "_s, u"GridCombus"_s,
         {
          C(u"Combustible"_s), C(u"Fecha"_s), C(u"Km. Anterior"_s), C(u"Km. Actual"_s), C(u"Recorrido"_s),
          C(u"Repostado"_s), C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X 100 Km"_s), C(u"H. Anterior"_s),
          C(u"H. Actual"_s), C(u"Horas Trabajo"_s), C(u"Consumo X Hora"_s), C(u"Combus Propio"_s),
          C(u"Depósito"_s), C(u"Surtidor"_s), C(u"Forma de Pago"_s), C(u"Repostado por..."_s)
         }}
       }},
      {u"TsRutas"_s,
       {
      {u""_s, u" Rutas  "_s, u"GridRutas"_s,
         {
          C(u"Expediente"_s), C(u"Conductor"_s), C(u"Servicio"_s), C(u"Salida"_s), C(u"Hora Sale"_s),
          C(u"Llegada"_s), C(u"Hora Llega"_s), C(u"Remolque"_s), C(u"Recorrido"_s), C(u"Horas"_s),
          C(u"Ingresos"_s), C(u"Gastos"_s)
         }}
       }},
      {u"TsStockRepu"_s,
       {
      {u""_s, u" Stock de Repuestos  "_s, u"GridStockRep"_s,
         {
          C(u"Revisado"_s), C(u"Fecha"_s), C(u"Referencia"_s), C(u"Artículo"_s), C(u"Cantidad"_s), C(u"Marca"_s),
          C(u"Modelo"_s), C(u"Tipo"_s), C(u"Medida Artículo"_s), C(u"Medida Rueda"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsPedidos"_s,
       {
      {u"GbPedidos"_s, u"Pedidos "_s, u"GridPedidos"_s,
         {
          C(u"Estado"_s), C(u"Pedido"_s), C(u"Fecha"_s), C(u"Referencia"_s), C(u"Denominación"_s),
          C(u"Operario"_s), C(u"Proveedor"_s)
         }},
      {u"GbMaterialPed"_s, u" Materiales  "_s, u"GridMatPed"_s,
         {
          C(u"Familia"_s), C(u"Artículo"_s), C(u"Referencia"_s), C(u"Tipo"_s), C(u"Medida"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsHorasManttoVehi"_s,
       {
      {u""_s, u" Mano de Obra "_s, u"GridHorasManttoVehi"_s,
         {
          C(u"Fecha"_s), C(u"Operario"_s), {u"Horas trabajo"_s, u"Horas Trabajo"_s},
          {u"Precio hora"_s, u"Precio Hora"_s}, C(u"Importe"_s), {u"Tipo descuento"_s, u"% Dcto."_s},
          C(u"Descuento"_s), {u"Base imponible"_s, u"Base Imponible"_s}, {u"Tipo impuesto"_s, u"% Aplicado"_s},
          C(u"Impuestos"_s), C(u"Total"_s)
         }}
       }},
      {u"TsHorasAverVehi"_s,
       {
      {u""_s, u" Mano de Obra "_s, u"GridHorasRepAverVehi"_s,
         {
          C(u"Fecha"_s), C(u"Operario"_s), {u"Horas trabajo"_s, u"Horas Trabajo"_s},
          {u"Precio hora"_s, u"Precio Hora"_s}, C(u"Importe"_s), C(u"% Dcto."_s), C(u"Descuento"_s),
          {u"Base imponible"_s, u"Base Imponible"_s}, C(u"% Aplicado"_s), C(u"Impuestos"_s), C(u"Total"_s)
         }}
       }},
      {u"TsHistoManttoVehi"_s,
       {
      {u""_s, u" Hisotórico de mantto "_s, u"GridHistoMantto"_s,
         {
          C(u"Fecha"_s), C(u"Kilómetros"_s), C(u"Horas"_s), {u"Importe"_s, u"Importe Total"_s}, C(u"Factura"_s),
          C(u"Taller"_s)
         }}
       }},
      {u"TsHistoAverVehi"_s,
       {
      {u""_s, u" Histórico de averías  "_s, u"GridHistoAverias"_s,
         {
          C(u"Nº Pedido"_s), {u"Estado"_s, u"E"_s}, C(u"Entrada"_s), C(u"Taller"_s), C(u"Salida"_s),
          C(u"Kilómetros"_s), C(u"Horas"_s), C(u"Días Taller"_s), C(u"Factura"_s), C(u"Mano de Obra"_s),
          C(u"Materiales"_s), C(u"Rep. Externa"_s), C(u"Total"_s)
         }}
       }},
      {u"TsHorasRepRuedas"_s,
       {
      {u""_s, u" Mano de Obra "_s, u"GridHorasRepRuedas"_s,
         {
          C(u"Fecha"_s), C(u"Operario"_s), {u"Horas trabajo"_s, u"Horas Trabajo"_s},
          {u"Precio hora"_s, u"Precio Hora"_s}, C(u"Importe"_s), {u"Tipo descuento"_s, u"% Dcto."_s},
          C(u"Descuento"_s), {u"Base imponible"_s, u"Base Imponible"_s}, {u"Tipo impuesto"_s, u"% Aplicado"_s},
          C(u"Impuestos"_s), C(u"Total"_s)
         }}
       }},
      {u"TsHistoNeu"_s,
       {
      {u""_s, u" Histórico de Ruedas  "_s, u"GridHistoRuedas"_s,
         {
          C(u"Fecha"_s), C(u"Cantidad"_s), {u"Km. Sustitución"_s, u"Kilómetros"_s}, C(u"Km. Uso"_s),
          {u"Horas Sustitución"_s, u"Horas"_s}, C(u"Horas Uso"_s), C(u"Taller"_s), C(u"Factura"_s)
         }}
       }},
      {u"TsManttoPdteVehi"_s,
       {
      {u""_s, u" Campos "_s, u"GridManttoPendiente"_s,
         {
          C(u"Matrícula"_s), C(u"Código"_s), C(u"Tipo Vehículo"_s), C(u"Empresa"_s)
         }}
       }},
      {u"TsHistoSaleCombus"_s,
       {
      {u""_s, u" Histórico Salida Combustible  "_s, u"GridHistoSaleCombus"_s,
         {
          C(u"Depósito"_s), C(u"Fecha"_s), C(u"Cantidad"_s), C(u"Precio"_s), C(u"Importe"_s), C(u"Matrícula"_s),
          C(u"Código"_s), {u"Tipo de Vehículo"_s, u"Tipo"_s}, C(u"Marca"_s), C(u"Modelo"_s)
         }}
       }},
      {u"TsSaleCombus"_s,
       {
      {u""_s, u" Salida Combustible  "_s, u"GridSaleCombus"_s,
         {
          C(u"Depósito"_s), C(u"Fecha"_s), C(u"Cantidad"_s), C(u"Precio"_s), C(u"Importe"_s), C(u"Matrícula"_s),
          C(u"Código"_s), {u"Tipo de Vehículo"_s, u"Tipo"_s}, C(u"Marca"_s), C(u"Modelo"_s)
         }}
       }},
      {u"TsCombusVehi2"_s,
       {
      {u""_s, u" Combustible  "_s, u"GridCombus2"_s,
         {
          C(u"Combustible"_s), C(u"Fecha"_s), C(u"Km. Anterior"_s), C(u"Km. Actual"_s), C(u"Recorrido"_s),
          C(u"Repostado"_s), C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X 100 Km"_s), C(u"H. Anterior"_s),
          C(u"H. Actual"_s), C(u"Horas Trabajo"_s), C(u"Consumo X Hora"_s), C(u"Combus Propio"_s),
          C(u"Depósito"_s), C(u"Surtidor"_s), C(u"Forma de Pago"_s), C(u"Repostado por..."_s)
         }}
       }},
      {u"TsCombusVehi3"_s,
       {
      {u""_s, u" Combustible  "_s, u"GridCombus3"_s,
         {
          C(u"Combustible"_s), C(u"Fecha"_s), C(u"Km. Anterior"_s), C(u"Km. Actual"_s), C(u"Recorrido"_s),
          C(u"Repostado"_s), C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X 100 Km"_s), C(u"H. Anterior"_s),
          C(u"H. Actual"_s), C(u"Horas Trabajo"_s), C(u"Consumo X Hora"_s), C(u"Combus Propio"_s),
          C(u"Depósito"_s), C(u"Surtidor"_s), C(u"Forma de Pago"_s), C(u"Repostado por..."_s)
         }}
       }},
      {u"TsHistoCombusV1"_s,
       {
      {u""_s, u" Combustible  "_s, u"GridHistoCombus1"_s,
         {
          C(u"Combustible"_s), C(u"Fecha"_s), C(u"Km. Anterior"_s), C(u"Km. Actual"_s), C(u"Recorrido"_s),
          C(u"Repostado"_s), C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X 100 Km"_s), C(u"H. Anterior"_s),
          C(u"H. Actual"_s), C(u"Horas Trabajo"_s), C(u"Consumo X Hora"_s), C(u"Combus Propio"_s),
          C(u"Depósito"_s), C(u"Surtidor"_s), C(u"Forma de Pago"_s), C(u"Repostado por..."_s)
         }}
       }},
      {u"TsHistoCombusV2"_s,
       {
      {u""_s, u" Historico Combustible  "_s, u"GridHistoCombus2"_s,
         {
          C(u"Combustible"_s), C(u"Fecha"_s), C(u"Km. Anterior"_s), C(u"Km. Actual"_s), C(u"Recorrido"_s),
          C(u"Repostado"_s), C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X 100 Km"_s), C(u"H. Anterior"_s),
          C(u"H. Actual"_s), C(u"Horas Trabajo"_s), C(u"Consumo X Hora"_s), C(u"Combus Propio"_s),
          C(u"Depósito"_s), C(u"Surtidor"_s), C(u"Forma de Pago"_s), C(u"Repostado por..."_s)
         }}
       }},
      {u"TsHistoCombusV3"_s,
       {
      {u""_s, u" Historico Combustible  "_s, u"GridHistoCombus3"_s,
         {
          C(u"Combustible"_s), C(u"Fecha"_s), C(u"Km. Anterior"_s), C(u"Km. Actual"_s), C(u"Recorrido"_s),
          C(u"Repostado"_s), C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X 100 Km"_s), C(u"H. Anterior"_s),
          C(u"H. Actual"_s), C(u"Horas Trabajo"_s), C(u"Consumo X Hora"_s), C(u"Combus Propio"_s),
          C(u"Depósito"_s), C(u"Surtidor"_s), C(u"Forma de Pago"_s), C(u"Repostado por..."_s)
         }}
       }},
      {u"TsEquipos"_s,
       {
      {u""_s, u" Equipos  "_s, u"GridEquipos"_s,
         {
          C(u"Empresa"_s), C(u"Matrícula Vehi."_s), C(u"Matrícula Equi."_s), C(u"Código"_s), C(u"Equipo"_s),
          C(u"Marca"_s), C(u"Modelo"_s), C(u"Fecha Alta"_s), C(u"Horas"_s), C(u"Localización"_s)
         }}
       }},
      {u"TsEquiMantto"_s,
       {
      {u""_s, u" Equipos  "_s, u"GridEqui"_s,
         {
          C(u"Matrícula Equipo"_s), C(u"Código Equipo"_s), C(u"Equipo"_s), C(u"Horas Trabajo"_s),
          C(u"Matrícula Vehículo"_s)
         }}
       }},
      {u"TsManttoEqui"_s,
       {
      {u""_s, u" Mantenimiento  "_s, u"GridManttoEqui"_s,
         {
          C(u"Fecha"_s), C(u"Horas"_s), C(u"Total"_s), C(u"Taller"_s), C(u"Factura"_s)
         }}
       }},
      {u"TsHorManttoEqui"_s,
       {
      {u""_s, u" Mano de Obra "_s, u"GridHorManttoEqui"_s,
         {
          C(u"Fecha"_s), C(u"Operario"_s), {u"Horas trabajo"_s, u"Horas Trabajo"_s},
          {u"Precio hora"_s, u"Precio Hora"_s}, C(u"Importe"_s), {u"Tipo descuento"_s, u"% Dcto."_s},
          C(u"Descuento"_s), {u"Base imponible"_s, u"Base Imponible"_s}, {u"Tipo impuesto"_s, u"% Aplicado"_s},
          C(u"Impuestos"_s), C(u"Total"_s)
         }}
       }},
      {u"TsMatManttoEqui"_s,
       {
      {u""_s, u" Materiales "_s, u"GridMatManttoEqui"_s,
         {
          C(u"Fecha"_s), C(u"Materiales"_s), C(u"Tipo"_s), C(u"Medida"_s), C(u"Cantidad"_s), C(u"Precio"_s),
          C(u"Importe"_s), C(u"% Descto."_s), C(u"Descuento"_s), {u"Base imponible"_s, u"Base Imponible"_s},
          C(u"% Impuestos"_s), C(u"Impuestos"_s), C(u"Total"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsHistoMttoEqui"_s,
       {
      {u""_s, u" Histo Mantto. Equi. "_s, u"GridHistoManttoEqui"_s,
         {
          C(u"Fecha"_s), C(u"Horas"_s), C(u"Taller"_s), C(u"Factura"_s)
         }}
       }},
      {u"TsAveriasEqui"_s,
       {
      {u""_s, u" Averías  "_s, u"GridAveriasEqui"_s,
         {
          C(u"Estado"_s), C(u"Entrada"_s), C(u"Taller"_s), C(u"Salida"_s), C(u"Horas"_s), C(u"Mano de Obra"_s),
          C(u"Materiales"_s), C(u"Rep. Externa"_s), C(u"Total"_s), C(u"Grupo Averías"_s), C(u"Servicio"_s),
          C(u"Factura"_s)
         }}
       }},
      {u"TsHorAverEqui"_s,
       {
      {u""_s, u" Mano de Obra "_s, u"GridHorAverEqui"_s,
         {
          C(u"Fecha"_s), C(u"Operario"_s), {u"Horas trabajo"_s, u"Horas Trabajo"_s},
          {u"Precio hora"_s, u"Precio Hora"_s}, C(u"Importe"_s), {u"Tipo descuento"_s, u"% Descto."_s},
          C(u"Descuento"_s), {u"Base imponible"_s, u"Base Imponible"_s}, {u"Tipo impuesto"_s, u"% Aplicado"_s},
          C(u"Impuestos"_s), C(u"Total"_s)
         }}
       }},
      {u"TsRepuAverEqui"_s,
       {
      {u""_s, u" Materiales "_s, u"GridRepuAverEqui"_s,
         {
          C(u"Fecha"_s), C(u"Materiales"_s), C(u"Tipo"_s), C(u"Medida"_s), C(u"Cantidad"_s), C(u"Precio"_s),
          C(u"Importe"_s), C(u"% Descto."_s), C(u"Descuento"_s), {u"Base imponible"_s, u"Base Imponible"_s},
          C(u"% Aplicado"_s), C(u"Impuestos"_s), C(u"Total"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsHistoAverEqui"_s,
       {
      {u""_s, u" Histórico Averías  "_s, u"GridHistoAveriasEqui"_s,
         {
          C(u"Entrada"_s), C(u"Horas"_s), C(u"Salida"_s), C(u"Taller"_s), C(u"Factura"_s)
         }}
       }},
      {u"TsCombusEqui1"_s,
       {
      {u""_s, u" Combustible  "_s, u"GridCombusEqui1"_s,
         {
          C(u"Fecha"_s), C(u"Horas Ant."_s), C(u"Horas Act."_s), C(u"Horas Trabajo"_s), C(u"Cantidad"_s),
          C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X Hora"_s), {u"Combus. Própio"_s, u"Combus. Propio"_s},
          C(u"Depósito"_s), C(u"Surtidor"_s), {u"Forma de pago"_s, u"Forma de Pago"_s}, C(u"Repostado Por..."_s)
         }}
       }},
      {u"TsCombusEqui2"_s,
       {
      {u""_s, u" Combustible  "_s, u"GridCombusEqui2"_s,
         {
          C(u"Fecha"_s), C(u"Horas Ant."_s), C(u"Horas Act."_s), C(u"Horas Trabajo"_s), C(u"Cantidad"_s),
          C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X Hora"_s), {u"Combus. Própio"_s, u"Combus. Propio"_s},
          C(u"Depósito"_s), C(u"Surtidor"_s), {u"Forma de pago"_s, u"Forma de Pago"_s}, C(u"Repostado Por..."_s)
         }}
       }},
      {u"TsCombusEqui3"_s,
       {
      {u""_s, u" Combustible  "_s, u"GridCombusEqui3"_s,
         {
          C(u"Fecha"_s), C(u"Horas Ant."_s), C(u"Horas Act."_s), C(u"Horas Trabajo"_s), C(u"Cantidad"_s),
          C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X Hora"_s), {u"Combus. Própio"_s, u"Combus. Propio"_s},
          C(u"Depósito"_s), C(u"Surtidor"_s), {u"Forma de pago"_s, u"Forma de Pago"_s}, C(u"Repostado Por..."_s)
         }}
       }},
      {u"TsHistoCombusE1"_s,
       {
      {u""_s, u" Combustible  "_s, u"GridHistoCombusEqui1"_s,
         {
          C(u"Fecha"_s), C(u"Horas Ant."_s), C(u"Horas Act."_s), C(u"Horas Trabajo"_s), C(u"Cantidad"_s),
          C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X Hora"_s), C(u"Combus. Propio"_s), C(u"Depósito"_s),
          C(u"Surtidor"_s), {u"Forma de pago"_s, u"Forma de Pago"_s}, C(u"Repostado Por..."_s)
         }}
       }},
      {u"TsHistoCombusE2"_s,
       {
      {u""_s, u" Combustible  "_s, u"GridHistoCombusEqui2"_s,
         {
          C(u"Fecha"_s), C(u"Horas Ant."_s), C(u"Horas Act."_s), C(u"Horas Trabajo"_s), C(u"Cantidad"_s),
          C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X Hora"_s), C(u"Combus. Propio"_s), C(u"Depósito"_s),
          C(u"Surtidor"_s), {u"Forma de pago"_s, u"Forma de Pago"_s}, C(u"Repostado Por..."_s)
         }}
       }},
      {u"TsHistoCombusE3"_s,
       {
      {u""_s, u" Combustible  "_s, u"GridHistoCombusEqui3"_s,
         {
          C(u"Fecha"_s), C(u"Horas Ant."_s), C(u"Horas Act."_s), C(u"Horas Trabajo"_s), C(u"Cantidad"_s),
          C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X Hora"_s), C(u"Combus. Propio"_s), C(u"Depósito"_s),
          C(u"Surtidor"_s), {u"Forma de pago"_s, u"Forma de Pago"_s}, C(u"Repostado Por..."_s)
         }}
       }},
      {u"TsControlEqui"_s,
       {
      {u""_s, u" Controles de Equipos  "_s, u"GridControlesEqui"_s,
         {
          C(u"Empresa que presta el servicio"_s), C(u"Control"_s), C(u"Renovación"_s), C(u"Caducidad"_s),
          C(u"Para Caducar o Caducado"_s)
         }}
       }},
      {u"TsHistoRutas"_s,
       {
      {u""_s, u" Historico Rutas  "_s, u"GridHistoRutas"_s,
         {
          C(u"Expediente"_s), C(u"Conductor"_s), C(u"Servicio"_s), C(u"Salida"_s), C(u"Hora Sale"_s),
          C(u"Llegada"_s), C(u"Hora Llega"_s), C(u"Remolque"_s), C(u"Recorrido"_s), C(u"Horas"_s),
          C(u"Ingresos"_s), C(u"Gastos"_s)
         }}
       }},
      {u"TsCombusRuta1"_s,
       {
      {u""_s, u" Combustible Ruta "_s, u"GridCombusRuta1"_s,
         {
          C(u"Fecha"_s), C(u"Km. Anterior"_s), C(u"Km. Actual"_s), C(u"Recorrido"_s), C(u"Repostado"_s),
          C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X 100 Km"_s), C(u"Combus Propio"_s), C(u"Depósito"_s),
          C(u"Surtidor"_s), C(u"Forma de Pago"_s), C(u"Repostado por..."_s)
         }}
       }},
      {u"TsCombusRuta2"_s,
       {
      {u""_s, u" Combustible Ruta "_s, u"GridCombusRuta2"_s,
         {
          C(u"Fecha"_s), C(u"Km. Anterior"_s), C(u"Km. Actual"_s), C(u"Recorrido"_s), C(u"Repostado"_s),
          C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X 100 Km"_s), C(u"Combus Propio"_s), C(u"Depósito"_s),
          C(u"Surtidor"_s), C(u"Forma de Pago"_s), C(u"Repostado por..."_s)
         }}
       }},
      {u"TsCombusRuta3"_s,
       {
      {u""_s, u" Combustible Ruta "_s, u"GridCombusRuta3"_s,
         {
          C(u"Fecha"_s), C(u"Km. Anterior"_s), C(u"Km. Actual"_s), C(u"Recorrido"_s), C(u"Repostado"_s),
          C(u"Precio"_s), C(u"Importe"_s), C(u"Consumo X 100 Km"_s), C(u"Combus Propio"_s), C(u"Depósito"_s),
          C(u"Surtidor"_s), C(u"Forma de Pago"_s), C(u"Repostado por..."_s)
         }}
       }},
      {u"TsHistoMatri"_s,
       {
      {u""_s, u" Histórico Vehículos  "_s, u"GridHistoMatri"_s,
         {
          C(u"Matrícula"_s), C(u"Código"_s), C(u"Tipo Vehículo"_s), C(u"Empresa"_s)
         }}
       }},
      {u"TsArtiRep"_s,
       {
      {u""_s, u" Repuestos "_s, u"GridArtiRep"_s,
         {
          C(u"Referencia"_s), C(u"Artículo"_s), C(u"Cantidad"_s), C(u"Marca"_s), C(u"Modelo"_s), C(u"Tipo"_s),
          C(u"Medida"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsIntervMtto"_s,
       {
      {u""_s, u" Intervalos Mtto  "_s, u"GridIntervalosMtto"_s,
         {
          C(u"Tarea"_s), C(u"Kilómetros"_s), C(u"Meses"_s), C(u"Días"_s), C(u"Horas"_s)
         }}
       }},
      {u"TsAccidentes"_s,
       {
      {u""_s, u" Accidentes  "_s, u"GridAccidentesVehi"_s,
         {
          C(u"Fecha"_s), C(u"Conductor"_s), C(u"Kilómetros"_s), C(u"Horas"_s), C(u"Comunicado"_s), C(u"Factura"_s),
          C(u"Taller"_s), C(u"Entrada"_s), C(u"Salida"_s), C(u"Días Taller"_s), C(u"Mano de Obra"_s),
          C(u"Materiales"_s), C(u"Rep. Externa"_s), C(u"Total"_s)
         }}
       }},
      {u"TsEntradaRep"_s,
       {
      {u""_s, u" Entrada de Repuestos  "_s, u"GridEntradaRep"_s,
         {
          C(u"Albarán"_s), C(u"Fecha"_s), C(u"Familia"_s), C(u"Referencia"_s), C(u"Artículo"_s), C(u"Cantidad"_s),
          C(u"Marca"_s), C(u"Modelo"_s), C(u"Tipo"_s), C(u"Medida"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsHistoEntraRep"_s,
       {
      {u""_s, u" Histo Entra Repuestos  "_s, u"GridHistoEntradaRep"_s,
         {
          C(u"Fecha"_s), C(u"Referencia"_s), C(u"Artículo"_s), C(u"Cantidad"_s), C(u"Marca"_s), C(u"Modelo"_s),
          C(u"Tipo"_s), C(u"Medida"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsStockMinRep"_s,
       {
      {u""_s, u" Stock Mínimo  "_s, u"GridStockMinRep"_s,
         {
          C(u"Familia"_s), C(u"Referencia"_s), C(u"Artículo"_s), C(u"Marca"_s), C(u"Modelo"_s), C(u"Tipo"_s),
          C(u"Medida"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsSaleRep"_s,
       {
      {u""_s, u" Salida de Repuestos  "_s, u"GridSalidaRep"_s,
         {
          C(u"Fecha"_s), {u"Matrícula Vehi."_s, u"Matrícula Vehi."_s},
          {u"Matrícula Equi."_s, u"Matrícula Equi."_s}, C(u"Familia"_s), C(u"Referencia"_s), C(u"Artículo"_s),
          C(u"Cantidad"_s), C(u"Marca"_s), C(u"Modelo"_s), C(u"Tipo"_s), C(u"Medida"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsHistoSaleRep"_s,
       {
      {u""_s, u" Histo Salida de Repu.  "_s, u"GridHistoSalidaRep"_s,
         {
          C(u"Fecha"_s), {u"Matrícula Vehi."_s, u"Matrícula Vehi."_s},
          {u"Matrícula Equi."_s, u"Matrícula Equi."_s}, C(u"Familia"_s), C(u"Referencia"_s), C(u"Artículo"_s),
          C(u"Cantidad"_s), C(u"Marca"_s), C(u"Modelo"_s), C(u"Tipo"_s), C(u"Medida"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsRepuMatri"_s,
       {
      {u""_s, u" Repuestos Vehículo  "_s, u"GridRepuMatri"_s,
         {
          C(u"Referencia"_s), C(u"Artículo"_s), C(u"Marca"_s), C(u"Modelo"_s), C(u"Tipo"_s), C(u"Medida"_s),
          C(u"Proveedor"_s)
         }}
       }},
      {u"TsEmpresas"_s,
       {
      {u""_s, u" Empresas "_s, u"GridEmpresas"_s,
         {
          C(u"Empresa"_s), {u"CIF/NIF"_s, u"C.I.F / N.I.F"_s}, C(u"Dirección"_s), C(u"Población"_s),
          C(u"Provincia"_s), {u"Código Postal"_s, u"Cod. Postal"_s}, {u"Contacto"_s, u"Persona de Contacto"_s},
          C(u"Teléfono 1"_s), C(u"Teléfono 2"_s), C(u"Fax"_s), C(u"Movil"_s), C(u"E-Mail"_s)
         }}
       }},
      {u"TsEmpreServ"_s,
       {
      {u""_s, u" Empresas "_s, u"GridEmpreServ"_s,
         {
          C(u"Empresa"_s), C(u"Dirección"_s), C(u"Población"_s), C(u"Provincia"_s),
          {u"Código Postal"_s, u"Cod. Postal"_s}, {u"Contacto"_s, u"Persona de Contacto"_s}, C(u"Teléfono 1"_s),
          C(u"Teléfono 2"_s), C(u"Fax"_s), C(u"Movil"_s), C(u"E-Mail"_s)
         }}
       }},
      {u"TsPropietarios"_s,
       {
      {u""_s, u" Propietarios "_s, u"GridPropietarios"_s,
         {
          C(u"Propietario"_s), C(u"C.I.F / N.I.F"_s), C(u"Pasaporte"_s), C(u"Permiso Residencia"_s),
          C(u"Teléfono"_s), C(u"Movil"_s), C(u"Dirección"_s), C(u"Cod. Postal"_s), C(u"Población"_s),
          C(u"Provincia"_s), C(u"E-Mail"_s)
         }}
       }},
      {u"TsRepExtAverEqui"_s,
       {
      {u""_s, u" Trabajos Externos "_s, u"GridTrabExtEqui"_s,
         {
          C(u"Entrada"_s), C(u"Salida"_s), C(u"Taller"_s), C(u"Horas"_s), C(u"Precio Hora"_s),
          C(u"Importe M.O."_s), C(u"% Descto M.O."_s), C(u"Descuento M.O."_s), C(u"Base Impo. M.O."_s),
          C(u"% Aplicado M.O."_s), C(u"Impuestos M.O."_s), C(u"Total M.O."_s), C(u"Importe Mat."_s),
          C(u"% Dscto. Mat."_s), C(u"Descto. Mat."_s), C(u"Base Impo. Mat."_s), C(u"% Aplicado Mat."_s),
          C(u"Impuestos Mat."_s), C(u"Total Mat."_s), C(u"Total Rep. Externa"_s)
         }}
       }},
      {u"TsHistoAcciVehi"_s,
       {
      {u""_s, u" Histórico de Accidentes  "_s, u"GridHistoAcciVehi"_s,
         {
          C(u"Fecha"_s), C(u"Conductor"_s), C(u"Kilómetros"_s), C(u"Horas"_s), C(u"Comunicado"_s), C(u"Factura"_s),
          C(u"Taller"_s), C(u"Entrada"_s), C(u"Salida"_s), C(u"Días Taller"_s), C(u"Mano de Obra"_s),
          C(u"Materiales"_s), C(u"Rep. Externa"_s), C(u"Total"_s)
         }}
       }},
      {u"TsPersonal"_s,
       {
      {u""_s, u" Personal "_s, u"GridPersonal"_s,
         {
          C(u"Empresa"_s), C(u"Situación"_s), C(u"Nombre"_s), C(u"NIF"_s), C(u"P. Residencia"_s),
          C(u"Pasaporte"_s), C(u"Permisos de Conducir"_s), C(u"Caducidad"_s), C(u"Validez"_s), C(u"Domicilio"_s),
          C(u"Población"_s), C(u"Provincia"_s), C(u"Cod. Postal"_s), C(u"Teléfono"_s), C(u"Movil"_s)
         }}
       }},
      {u"TsHorasAcciVehi"_s,
       {
      {u""_s, u" Mano de Obra "_s, u"GridHorasRepAcciVehi"_s,
         {
          C(u"Fecha"_s), C(u"Operario"_s), C(u"Horas Trabajo"_s), {u"Precio hora"_s, u"Precio Hora"_s},
          C(u"Importe"_s), C(u"% Dcto."_s), C(u"Descuento"_s), {u"Base imponible"_s, u"Base Imponible"_s},
          C(u"% Aplicado"_s), C(u"Impuestos"_s), C(u"Total"_s)
         }}
       }},
      {u"TsRepuManttoVehi"_s,
       {
      {u""_s, u" Materiales "_s, u"GridRepuManttoVehi"_s,
         {
          C(u"Fecha"_s), C(u"Referencia"_s), C(u"Material"_s), C(u"Tipo"_s), C(u"Medida"_s), C(u"Cantidad"_s),
          C(u"Precio"_s), C(u"Importe"_s), C(u"% Dcto."_s), C(u"Descuento"_s), C(u"Base Imponible"_s),
          C(u"% Aplicado"_s), C(u"Impuestos"_s), C(u"Total"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsRepuAverVehi"_s,
       {
      {u""_s, u" Materiales "_s, u"GridRepuAverVehi"_s,
         {
          C(u"Fecha"_s), C(u"Referencia"_s), C(u"Material"_s), C(u"Tipo"_s), C(u"Medida"_s), C(u"Cantidad"_s),
          C(u"Precio"_s), C(u"Importe"_s), C(u"% Dcto."_s), C(u"Descuento"_s), C(u"Base Imponible"_s),
          C(u"% Aplicado"_s), C(u"Impuestos"_s), C(u"Total"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsRepExtAverVehi"_s,
       {
      {u""_s, u" Trabajos Externos "_s, u"GridRepExtAverVehi"_s,
         {
          C(u"Entrada"_s), C(u"Salida"_s), C(u"Taller"_s), C(u"Horas"_s), C(u"Precio Hora"_s),
          C(u"Importe M.O."_s), C(u"% Dcto. M.O."_s), C(u"Descto. M.O."_s), C(u"Base Impo. M.O."_s),
          C(u"% Aplicado M.O."_s), C(u"Impuestos M.O."_s), C(u"Total M.O."_s), C(u"Importe Mat."_s),
          C(u"% Dcto. Mat."_s), C(u"Descto. Mat."_s), C(u"Base Impo. Mat."_s), C(u"% Aplicado Mat."_s),
          C(u"Impuestos Mat."_s), C(u"Total Mat."_s), C(u"Total Reparacion"_s)
         }}
       }},
      {u"TsRepuRuedasVehi"_s,
       {
      {u""_s, u" Materiales "_s, u"GridRepuRuedas"_s,
         {
          C(u"Fecha"_s), C(u"Referencia"_s), C(u"Material"_s), C(u"Tipo"_s), C(u"Medida"_s), C(u"Cantidad"_s),
          C(u"Precio"_s), C(u"Importe"_s), C(u"% Dcto."_s), C(u"Descuento"_s), C(u"Base Imponible"_s),
          C(u"% Aplicado"_s), C(u"Impuestos"_s), C(u"Total"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsItinerarioRuta"_s,
       {
      {u""_s, u" Materiales "_s, u"GridItinerariosRuta"_s,
         {
          C(u"Expediente"_s), C(u"Cliente"_s), C(u"Ruta"_s), C(u"Itinerario"_s), C(u"Km. Inicio"_s),
          C(u"Km. Fin"_s), C(u"Recorrido"_s), C(u"Precio"_s), C(u"% Aplicado"_s), C(u"Impuestos"_s), C(u"Total"_s)
         }}
       }},
      {u"TsGastoRuta"_s,
       {
      {u""_s, u" Materiales "_s, u"GridGastosRuta"_s,
         {
          C(u"Fecha"_s), C(u"Gasto"_s), C(u"Cantidad"_s), C(u"Precio"_s), C(u"Base Imponible"_s),
          C(u"% Aplicado"_s), C(u"Impuestos"_s), C(u"Total"_s), C(u"Factura"_s)
         }}
       }},
      {u"TsRepuAcciVehi"_s,
       {
      {u""_s, u" Materiales "_s, u"GridRepuAcciVehi"_s,
         {
          C(u"Fecha"_s), C(u"Referencia"_s), C(u"Material"_s), C(u"Tipo"_s), C(u"Medida"_s), C(u"Cantidad"_s),
          C(u"Precio"_s), C(u"Importe"_s), C(u"% Dcto."_s), C(u"Descuento"_s), C(u"Base Imponible"_s),
          C(u"% Aplicado"_s), C(u"Impuestos"_s), C(u"Total"_s), C(u"Proveedor"_s)
         }}
       }},
      {u"TsRepExtAcciVehi"_s,
       {
      {u""_s, u" Trabajos Externos "_s, u"GridRepExtAcciVehi"_s,
         {
          C(u"Entrada"_s), C(u"Salida"_s), C(u"Taller"_s), C(u"Horas"_s), C(u"Precio Hora"_s),
          C(u"Importe M.O."_s), C(u"% Dcto. M.O."_s), C(u"Descto. M.O."_s), C(u"Base Impo. M.O."_s),
          C(u"% Aplicado M.O."_s), C(u"Impuestos M.O."_s), C(u"Total M.O."_s), C(u"Importe Mat."_s),
          C(u"% Dcto. Mat."_s), C(u"Descto. Mat."_s), C(u"Base Impo. Mat."_s), C(u"% Aplicado Mat."_s),
          C(u"Impuestos Mat."_s), C(u"Total Mat."_s), C(u"Total Reparacion"_s)
         }}
       }},
  };
  return paginas;
}

const TPaginaGrid* BuscarPagina(const QString& hoja) {
  for (const TPaginaGrid& pagina : PaginasGrid())
    if (pagina.Hoja == hoja) return &pagina;
  return nullptr;
}

}  // namespace app::gridconfig
