// The program parameters: the single row of the table Config, loaded into
// memory at start-up and again after the configuration dialog
// (CargarConfiguracion, cargar_configuracion.h). Field names follow the
// table's columns; a NULL column reads as 0, false or an empty text.
#pragma once

#include <QString>

namespace app::shell {

struct TConfig {
  // Warehouse and articles.
  bool Almacen_Repu = false;   // the spare-parts warehouse is in use
  bool Familia_Repu = false;   // articles are chosen within their family
  int Orden_Stock = 0;
  // Fuel tanks.
  bool F_Cantidad = true;      // tank stock counted in litres (else in money)
  double Dep_Combus = 0;       // low-quantity margin of a tank (litres)
  double Moneda_Stock_Combus = 0;  // low-money margin of a tank
  bool Vales_Combus = false;   // refuellings carry a voucher number
  bool Combus_Cond = false;    // the refuelling editor proposes the driver
  // Next-maintenance notice margins.
  int KmAntelacion = 0;
  int DiasAntelacion = 0;
  int Horas_Antelacion = 0;
  double Horas_Equipos = 0;
  int Dias_Mantto_Equi = 0;
  int Tipo_Mantto = 0;
  // Notice margins in days.
  int Dias_Itv = 0;
  int Dias_Seg = 0;
  int Dias_Equipos = 0;
  int Dias_Epi = 0;
  int Dias_Per_Con = 0;
  int Dias_Tar_Con = 0;
  int Dias_Des_Tar = 0;
  int Dias_Puntos_Con = 0;
  int Dias_Cap = 0;
  int Dias_Adr = 0;
  int Dias_Contrato_Per = 0;
  int DiasBackup = 0;
  // Companies.
  bool Empre_Activa = false;
  bool Empre_Equi_Activa = false;
  bool Empre_Condu_Activa = false;
  // Pictures and report headers.
  int W_Foto_Conduc = 0;
  int H_Foto_Conduc = 0;
  int W_Foto_Vehi = 0;
  int H_Foto_Vehi = 0;
  int W_Foto_Acci = 0;
  int H_Foto_Acci = 0;
  bool Logo_Activado = false;
  int W_Foto_Infor = 0;
  int H_Foto_Infor = 0;
  QString Titular;
  QString Usuario;
  // Taxes.
  bool F_Impuestos = false;    // new lines get the default tax
  int Impuestos = 0;           // Impuestos.CODIGO of the default tax
  double Tipo_Impuestos = 0;   // its rate
  // Routes and other options.
  bool Itinerario_Ruta = false;
  bool Inter_Tipo_Vehi = false;
  bool Baja_Total = false;
  bool Baja_Conductor = false;
  bool Baja_Equi = false;
  bool Clave_Activa = false;   // an access key is asked at start
  QString Carpeta_Doc;
  // Main window layout, written back at close.
  int Pnl_Matri_W = 0;
  int Pnl_Controles_W = 0;
  bool FormPrinMaxi = false;
  // The migration ladder's level.
  int Actu_Tablas = 0;
};

// The report logo size stored in place of an empty, zero or too large one.
inline constexpr int kAnchoFotoInforme = 125;
inline constexpr int kAltoFotoInforme = 86;

}  // namespace app::shell
