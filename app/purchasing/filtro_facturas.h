// The invoices screen's criteria (section "Facturas" of the workstation's
// Config.ini): supplier or workshop, date range, imputed ("SI", "NO") and
// imputation type ("Total", "Parcial").
#pragma once

#include <QDate>
#include <QString>

namespace purchasing {

struct TFiltroFacturas {
  int proveedor = 0, taller = 0;
  QDate desde, hasta;
  QString imputada, tipo;
  bool operator==(const TFiltroFacturas&) const = default;
};

bool HayFiltroFacturas(const TFiltroFacturas& f);
// The condition text on Facturas (empty: none).
QString TextoFiltroFacturas(const TFiltroFacturas& f);
TFiltroFacturas LeerFiltroFacturas(const QString& config_ini);
void GuardarFiltroFacturas(const QString& config_ini, const TFiltroFacturas& f);

}  // namespace purchasing
