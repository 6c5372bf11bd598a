/*
 * Pairs configuration columns with the addresses of the struct members that hold them and hands
 * the pairs one by one to a callback. The loader passes a callback that fills the members from a
 * row, the writer one that stores them into it, so both walk the same list. The pointer type
 * carried in the variant tells the callback which conversion to use.
 */
#include "app/shell/campos_config.h"

namespace app::shell {

// The pointers lead into c itself, so a callback must not keep them beyond the life of c. A member
// left out of this list would fall back to its default at each load and would not be saved.
void RecorrerParametros(TConfig& c, const std::function<void(std::string_view, TRefParametro)>& v) {
  v("ALMACEN_REPU", &c.Almacen_Repu);
  v("FAMILIA_REPU", &c.Familia_Repu);
  v("ORDEN_STOCK", &c.Orden_Stock);
  v("F_CANTIDAD", &c.F_Cantidad);
  v("DEP_COMBUS", &c.Dep_Combus);
  v("MONEDA_STOCK_COMBUS", &c.Moneda_Stock_Combus);
  v("VALES_COMBUS", &c.Vales_Combus);
  v("COMBUS_COND", &c.Combus_Cond);
  v("KMANTELACION", &c.KmAntelacion);
  v("DIASANTELACION", &c.DiasAntelacion);
  v("HORAS_ANTELACION", &c.Horas_Antelacion);
  v("HORAS_EQUIPOS", &c.Horas_Equipos);
  v("DIAS_MANTTO_EQUI", &c.Dias_Mantto_Equi);
  v("TIPO_MANTTO", &c.Tipo_Mantto);
  v("DIAS_ITV", &c.Dias_Itv);
  v("DIAS_SEG", &c.Dias_Seg);
  v("DIAS_EQUIPOS", &c.Dias_Equipos);
  v("DIAS_EPI", &c.Dias_Epi);
  v("DIAS_PER_CON", &c.Dias_Per_Con);
  v("DIAS_TAR_CON", &c.Dias_Tar_Con);
  v("DIAS_DES_TAR", &c.Dias_Des_Tar);
  v("DIAS_PUNTOS_CON", &c.Dias_Puntos_Con);
  v("DIAS_CAP", &c.Dias_Cap);
  v("DIAS_ADR", &c.Dias_Adr);
  v("DIAS_CONTRATO_PER", &c.Dias_Contrato_Per);
  v("DIASBACKUP", &c.DiasBackup);
  v("EMPRE_ACTIVA", &c.Empre_Activa);
  v("EMPRE_EQUI_ACTIVA", &c.Empre_Equi_Activa);
  v("EMPRE_CONDU_ACTIVA", &c.Empre_Condu_Activa);
  v("W_FOTO_CONDUC", &c.W_Foto_Conduc);
  v("H_FOTO_CONDUC", &c.H_Foto_Conduc);
  v("W_FOTO_VEHI", &c.W_Foto_Vehi);
  v("H_FOTO_VEHI", &c.H_Foto_Vehi);
  v("W_FOTO_ACCI", &c.W_Foto_Acci);
  v("H_FOTO_ACCI", &c.H_Foto_Acci);
  v("LOGO_ACTIVADO", &c.Logo_Activado);
  v("W_FOTO_INFOR", &c.W_Foto_Infor);
  v("H_FOTO_INFOR", &c.H_Foto_Infor);
  v("TITULAR", &c.Titular);
  v("USUARIO", &c.Usuario);
  v("F_IMPUESTOS", &c.F_Impuestos);
  v("IMPUESTOS", &c.Impuestos);
  v("TIPO_IMPUESTOS", &c.Tipo_Impuestos);
  v("ITINERARIO_RUTA", &c.Itinerario_Ruta);
  v("INTER_TIPO_VEHI", &c.Inter_Tipo_Vehi);
  v("BAJA_TOTAL", &c.Baja_Total);
  v("BAJA_CONDUCTOR", &c.Baja_Conductor);
  v("BAJA_EQUI", &c.Baja_Equi);
  v("CLAVE_ACTIVA", &c.Clave_Activa);
  v("CARPETA_DOC", &c.Carpeta_Doc);
  v("PNL_MATRI_W", &c.Pnl_Matri_W);
  v("PNL_CONTROLES_W", &c.Pnl_Controles_W);
  v("FORMPRINMAXI", &c.FormPrinMaxi);
  // Listed so that loading fills it; GuardarConfiguracion skips it by this exact name, so the two
  // strings must stay equal.
  v("ACTU_TABLAS", &c.Actu_Tablas);
}

}  // namespace app::shell
