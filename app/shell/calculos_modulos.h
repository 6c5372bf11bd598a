// The data modules' own calculated-field handlers: the money blocks of the
// line tables (LineMoney), the fuel-delivery and control totals, the stock
// article's minimum flag. A handler writes only the calculated fields its
// table has; a lookup rate that found no catalogue row counts as 0.
//
//   TblEntraRep, TblRepuMantto, TblRepuAverias      quantity x price
//   TblHorasRepMantto, TblHorasRepAver              hours x hourly price
//   TblHorRepManttoEqui                             the stored amount
//   TblRepExterna                                   labour and materials blocks
//   TblGastosRuta, TblRegularizacionRep, TblStockRepu, TblEntraCombus
//   TblDepCombus                                    litres x average price
//   TblDatosControles                               only on the controls pages (61, 30)
#pragma once

namespace app::shell {

class TBasesDatos;
struct TEstadoPrograma;

void InstalarCalculosModulos(TBasesDatos& bases, const TEstadoPrograma& estado);

}  // namespace app::shell
