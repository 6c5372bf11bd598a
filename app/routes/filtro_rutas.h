// The routes page's criteria and its saved settings: the route filter
// (driver, service, departure dates), the list order chosen by a title
// click, the lower tab shown and the lower panel's height, kept per
// workstation in the section "RutasVehi" of Config.ini.
#pragma once

#include <QDate>
#include <QString>

#include "app/kit/orden_columnas.h"

namespace routes {

// 0 (or a null date): no criterion.
struct TFiltroRutas {
  int Conductor = 0;
  int Servicio = 0;
  QDate Desde, Hasta;
  bool Activo() const { return Conductor > 0 || Servicio > 0 || Desde.isValid() || Hasta.isValid(); }
};

class TAjustesRutas {
 public:
  // `seccion`: the routes page's ("RutasVehi") or the route history's
  // ("HistoRutas", same keys).
  explicit TAjustesRutas(QString rutaIni, QString seccion = QStringLiteral("RutasVehi"));

  // Reads the section: filter, order, tabs, panel height, fuel list index.
  // Missing keys, blank or masked-empty dates and unknown orders read as
  // none.
  void Leer();

  const TFiltroRutas& Filtro() const { return filtro_; }
  // Sets and stores the filter ("Conductor", "Servicio", "FechaDel" and
  // "FechaAl", a date empty when none).
  void GuardarFiltro(const TFiltroRutas& filtro);
  void QuitarFiltro() { GuardarFiltro({}); }

  // A title click on the sheets' list by the column's field: the columns
  // that sort choose and store the order ("OrdenIndice"); other columns
  // change nothing. True when the order changed.
  bool ClicTitulo(const QString& columna);
  // The index name (empty: by departure) and the "Order By" fields.
  const QString& Orden() const { return orden_.Indice(); }
  std::string OrdenarPor() const;
  // True for the column (its field) of the chosen order.
  bool EsColumnaOrden(const QString& columna) const;

  // "PcInfoActiva": the lower tab; "PcCombusActiva": the fuel slot's tab
  // (0 to 2); "PnlBdAux": the lower panel's height (0: as designed);
  // "IndiceCombusRuta": the route fuel list's index name.
  int PestanaInfo() const { return info_; }
  void GuardarPestanaInfo(int indice);
  int PestanaCombus() const { return combus_; }
  void GuardarPestanaCombus(int indice);
  int AlturaPanel() const { return altura_; }
  void GuardarAlturaPanel(int altura);
  const QString& IndiceCombus() const { return indice_combus_; }

  const QString& RutaIni() const { return ini_; }

 private:
  void Escribir(const char* clave, const QString& valor) const;

  QString ini_;
  QString seccion_;
  TFiltroRutas filtro_;
  kit::TOrdenColumnas orden_;
  int info_ = 0, combus_ = 0, altura_ = 0;
  QString indice_combus_;
};

// A date key's text: none when blank or a mask without digits, or when it
// is no "dd/mm/yyyy" date.
QDate FechaAjusteRutas(const QString& texto);

}  // namespace routes
