// A report over the rows of one query it keeps open while it lives (the
// vehicle fuel listings, the tank entries, issues and stock): the query
// opened, its rows counted and made the report's source, the title and the
// standard page header and footer set. A report derives from it, sets what
// the page needs before (its orientation) and adds its bands after.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace calc {
class TConsulta;
}

namespace platform::binding {
class TDataSetRows;
}

namespace kit {

class TInformeConsulta {
 public:
  TInformeConsulta(const TInformeConsulta&) = delete;
  TInformeConsulta& operator=(const TInformeConsulta&) = delete;

  platform::report::Report& Informe() { return report_; }
  // The rows the query read.
  int Filas() const { return filas_; }

 protected:
  TInformeConsulta();
  ~TInformeConsulta();
  void Abrir(std::unique_ptr<calc::TConsulta> consulta, const QString& titulo,
             std::function<platform::report::StandardPageData()> cabecera);

 private:
  // Declared before the report, which reads them until it goes.
  std::unique_ptr<calc::TConsulta> consulta_;
  std::unique_ptr<platform::binding::TDataSetRows> fuente_;
  int filas_ = 0;

 protected:
  platform::report::Report report_;
};

}  // namespace kit
